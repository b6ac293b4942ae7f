#pragma once
// The string table: the user-interface texts by number.

#include <QString>

// The text of string `id`; an empty string when the table has none (as for
// 40174 and 40175, the large stroke data names).
QString LoadString(unsigned id);
