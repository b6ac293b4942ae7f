#pragma once
// Helpers shared by the taldoru-tool commands.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/chineseconverter.h"
#include "common/environment.h"
#include "common/file.h"
#include "common/status.h"
#include "lesson/dictionary.h"
#include "lesson/lessonimport.h"
#include "lesson/lessonwriter.h"

// Removes "--data-dir DIR" (or "--data-dir=DIR") from args and gives
// `environment` the search path with DIR in the place of InstallDir. Returns
// false (with a message on standard error) when the option lacks its value.
bool TakeDataDirOption(std::vector<std::string>& args, Environment& environment);

// Removes a flag such as "--json" from args; returns whether it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);

// Removes "NAME VALUE" or "NAME=VALUE" from args. nullopt when absent; sets
// *missingValue when the name stands last without a value.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                      bool* missingValue = nullptr);

// The first argument left that looks like an option ("-x", "--name"; a lone
// "-" is standard input), or nullptr. Points into args.
const std::string* LeftoverOption(const std::vector<std::string>& args);

// A 16-bit character code given in hexadecimal ("a440", "A440" or "0xa440");
// nullopt for anything else.
std::optional<std::uint16_t> ParseCodeArgument(const std::string& text);

// Removes "--type TYPE" from args: the lesson type whose encoding character
// codes are given in, as a lesson file extension ("b5", ".gb", "euk", "kf",
// "kg", "euc", "jis", "sjs"; any letter case) or a type code 3001-3006.
// Without the option `type` is Big5. Returns false (with a message on standard
// error naming `command`) for any other value.
bool TakeLessonTypeOption(std::vector<std::string>& args, const char* command, int& type);

// The rest of an open file, from its current position to its end.
std::vector<unsigned char> ReadAll(CFile& file);

// The line (from 1) that holds byte `offset` of `bytes`.
long LineOf(const std::vector<unsigned char>& bytes, std::int64_t offset);

// Whether bytes from `from` on are only white space (or none).
bool OnlyWhiteSpace(const std::vector<unsigned char>& bytes, std::int64_t from);

// The whole of a file, or of standard input for "-"; an error "cannot read
// PATH" when it cannot be read.
Result<std::string> ReadInput(const std::string& path);

// The lesson of `result` in the temporary file of an atomic write to `path`,
// read back as the program reads it; every card that does not come back as
// itself is left out (noted in `result`) and the file written again. The
// caller commits it. A kUnwritable error "cannot write PATH" when it cannot be
// written.
Result<std::unique_ptr<CAtomicFile>> WriteCheckedLesson(const std::string& path, int type,
                                                        ImportResult& result);

// Removes "--to-traditional" or "--to-simplified" from args into `script`.
// Returns false (with a message naming `command`) when both are given.
bool TakeScriptOption(std::vector<std::string>& args, const char* command,
                      std::optional<ChineseScript>& script);

// The dictionary (dictionaryformat::kFileName) from the first entry of `path`
// that has a readable one; an error saying why not.
Result<CDictionary> LoadDictionary(const SearchPath& path);

// The converter into `script`, none when no script is set; an error saying
// why when OpenCC cannot open it.
Result<std::optional<CChineseConverter>> OpenConverter(const std::optional<ChineseScript>& script);

// What a lesson-writing command calls its input and the items it reads.
struct LessonSource {
    const char* command;  // "import"
    std::string name;     // where the items come from: a path, "standard input", ...
    const char* item;     // "row"
    const char* items;    // "rows"
};

// Writes the lesson of `result` to `output` (read back before it is put in
// place), names every note on standard error as "SOURCE:LINE: left out:
// ..." or "... warning: ..." (a meaning longer than the drill window shows is
// one), prints "OUTPUT: N cards (TYPE)" and returns the exit status: 0 when
// nothing was left out, 1 when something was (or no card is left: nothing is
// written then), 2 when the file cannot be written.
int WriteLessonAndReport(const LessonSource& source, const std::string& output, int type,
                         ImportResult& result);

// Whether the writer can write lessons of OUTPUT's type; a message naming
// `command` on standard error when not (".uc", ".uni": such lessons are not read).
bool CanWriteLesson(const char* command, const std::string& output, const CLessonWriter& writer);

// Whether OUTPUT may be written: it does not exist, or `force` is given; a
// message naming `command` on standard error when not.
bool MayWriteOutput(const char* command, const std::string& output, bool force);
