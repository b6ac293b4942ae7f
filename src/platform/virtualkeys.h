#pragma once
// Qt key codes to Windows virtual-key numbers.

// The virtual key of a Qt::Key; 0 for a key without one.
unsigned VirtualKeyFromQt(int qtKey);
