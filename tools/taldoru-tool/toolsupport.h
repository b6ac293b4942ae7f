#pragma once
// Helpers shared by the taldoru-tool commands. Each command declares its
// options on a COptionParser (common/optionparser.h) and prints a usage
// problem as "taldoru-tool COMMAND: MESSAGE"; the options several commands
// share have their values read here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomicfile.h"
#include "common/chineseconverter.h"
#include "common/environment.h"
#include "common/file.h"
#include "common/status.h"
#include "lesson/dictionary.h"
#include "lesson/lessonimport.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwriter.h"
#include "study/studyrecorder.h"

// The option of the commands that read the data files: removes "--data-dir
// DIR" (or "--data-dir=DIR") from args and gives `environment` the search path
// with DIR in the place of InstallDir. Returns false, with "taldoru-tool:
// --data-dir needs a directory" on standard error, when it lacks its value.
bool TakeDataDirOption(std::vector<std::string>& args, Environment& environment);

// A 16-bit character code given in hexadecimal ("a440", "A440" or "0xa440");
// nullopt for anything else.
std::optional<std::uint16_t> ParseCodeArgument(const std::string& text);

// --type TYPE: the lesson type whose encoding character codes are given in,
// as a lesson file extension ("b5", ".gb", "euk", "kf", "kg", "euc", "jis",
// "sjs"; any letter case) or a type code 3001-3006. Declared with
// kLessonTypeProblem as its missing-value message; LessonTypeOption gives the
// type of its value (Big5 when it is not given) or a kInvalid error with that
// message for any other value.
inline constexpr const char* kLessonTypeOption = "--type";
inline constexpr const char* kLessonTypeProblem =
    "--type needs a lesson type: b5, gb, euk, kf, jis, sjs or a type code 3001-3006";
Result<LessonType> LessonTypeOption(const std::optional<std::string>& text);

// --to-traditional and --to-simplified (flags): the script the characters are
// turned into, none without either; a kInvalid error when both are given.
inline constexpr const char* kToTraditionalOption = "--to-traditional";
inline constexpr const char* kToSimplifiedOption = "--to-simplified";
Result<std::optional<ChineseScript>> ScriptOption(bool toTraditional, bool toSimplified);

// The line (from 1) that holds byte `offset` of `bytes`.
long LineOf(std::string_view bytes, std::int64_t offset);

// Whether bytes from `from` on are only white space (or none).
bool OnlyWhiteSpace(std::string_view bytes, std::int64_t from);

// The whole of a file, or of standard input for "-"; an error "cannot read
// PATH" when it cannot be read.
Result<std::string> ReadInput(const std::string& path);

// The lesson of `result` in the temporary file of an atomic write to `path`,
// read back as the program reads it; every card that does not come back as
// itself is left out (noted in `result`) and the file written again. The
// caller commits it. A kUnwritable error "cannot write PATH" when it cannot be
// written.
Result<std::unique_ptr<CAtomicFile>> WriteCheckedLesson(const std::string& path, LessonType type,
                                                        ImportResult& result);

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
int WriteLessonAndReport(const LessonSource& source, const std::string& output, LessonType type,
                         ImportResult& result);

// Whether the writer can write lessons of OUTPUT's type; a message naming
// `command` on standard error when not (".uc", ".uni": such lessons are not read).
bool CanWriteLesson(const char* command, const std::string& output, const CLessonWriter& writer);

// Whether OUTPUT may be written: it does not exist, or `force` is given; a
// message naming `command` on standard error when not.
bool MayWriteOutput(const char* command, const std::string& output, bool force);

// A JSON string literal of UTF-8 text, with quotes and control characters
// escaped.
std::string JsonString(const std::string& utf8);

// --now TIME: a local time in ISO 8601 ("2027-03-01T10:00", ParseLocalTime)
// at which the command stands. Declared with kNowProblem as its missing-value
// message; NowOption stops the environment's clock at its value (leaves it
// alone when not given), or gives a kInvalid error "--now: WHY" for no such
// time.
inline constexpr const char* kNowOption = "--now";
inline constexpr const char* kNowProblem = "--now lacks its time";
Status NowOption(const std::optional<std::string>& text, Environment& environment);

// The study plan at StudyStorePath() on the environment's clock (borrowed:
// the environment must outlive it).
std::unique_ptr<CStudyRecorder> MakeStudyRecorder(const Environment& environment);

// Prints what the study plan has to tell the learner on standard error,
// each line naming `command`.
void PrintStudyMessages(CStudyRecorder& recorder, const char* command);
