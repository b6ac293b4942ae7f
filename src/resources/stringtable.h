#pragma once
// The string table: the user-interface texts by number (resources/stringid.h).

#include <QString>

#include "resources/stringid.h"

// The text of string `id`; an empty string when the table has none (as for
// the large stroke data's file names).
QString LoadString(StringId id);
