// Every reason the program gives for refusing what it was handed: a code,
// and its wording in English with {1}, {2}, ... for its arguments and {*}
// for the reason beneath it. The one table of them: the page is sent it
// when the program starts, and words the codes in its own language.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// X(code, English wording)
#define IFSDRAW_REASONS(X)                                                                                       \
  X(kSystem, "{1}")                                                                                              \
  /* key scripts */                                                                                              \
  X(kOnlyPrintable, "only printable ASCII characters can be typed")                                              \
  X(kBadPointCount, "bad point count in <{1}>")                                                                  \
  X(kBadStepCount, "bad step count in <{1}>")                                                                    \
  X(kUnknownKey, "unknown key <{1}>")                                                                            \
  X(kBadEditValue, "bad value \"{1}\" in <{2}>: it takes a finite number of single precision")                   \
  X(kBadRevision, "bad revision in <{1}>")                                                                       \
  X(kRevisionNotFirst, "<revision N> comes first in a script")                                                   \
  X(kNewerRevision, "made by a newer ifsdraw (revision {1})")                                                    \
  X(kBadCheck, "bad check in <{1}>: it takes 16 hexadecimal digits")                                             \
  /* compressed data */                                                                                          \
  X(kDeflateTooLarge, "the compressed data is too large")                                                        \
  X(kDeflateDamagedOrLarge, "the compressed data is damaged, or inflates to too much")                           \
  X(kDeflateInflatesTooMuch, "the compressed data inflates to too much")                                         \
  X(kDeflateCutShort, "the compressed data is cut short")                                                        \
  X(kDeflateBytesPastEnd, "the compressed data has bytes past its end")                                          \
  X(kDeflateBitsPastEnd, "the compressed data has bits past its end")                                            \
  X(kDeflateChecksum, "the compressed data is damaged (its checksum does not match)")                            \
  /* PNG files */                                                                                                \
  X(kTextChunkMalformed, "a text chunk is malformed")                                                            \
  X(kTextUnknownMethod, "the text \"{1}\" is compressed by an unknown method")                                   \
  X(kTooManyCompressedTexts, "the file has too many compressed texts")                                           \
  X(kTextDoesNotInflate, "the text \"{1}\" does not inflate: {*}")                                               \
  X(kTextNotUtf8, "the text \"{1}\" is not UTF-8")                                                               \
  X(kPngHeaderMalformed, "the PNG header is malformed")                                                          \
  X(kPictureEmpty, "the picture is empty")                                                                       \
  X(kPictureTooLarge, "the picture is {1}x{2}, larger than any that ifsdraw writes")                             \
  X(kNotPng, "not a PNG file")                                                                                   \
  X(kFileCutShort, "the file is cut short")                                                                      \
  X(kChunkTooLong, "a chunk claims {1} bytes, more than PNG allows")                                             \
  X(kFileCutShortInChunk, "the file is cut short inside a chunk of {1} bytes")                                   \
  X(kChunkDamaged, "a chunk is damaged (its checksum does not match)")                                           \
  X(kNoPngHeaderFirst, "the file does not begin with a PNG header")                                              \
  X(kSecondPngHeader, "the file has a second PNG header")                                                        \
  X(kNoImageData, "the file holds no image data")                                                                \
  X(kPastPngEnd, "the file goes on after the end of the PNG")                                                    \
  /* picture files and their recipes */                                                                          \
  X(kFolderNotPicture, "a folder, not a picture")                                                                \
  X(kCannotOpenFile, "cannot open the file")                                                                     \
  X(kFileTooLarge, "the file is too large to be a picture of ifsdraw")                                           \
  X(kCannotReadFile, "cannot read the file")                                                                     \
  X(kNotRegularFile, "not a file that can be read: a pipe, a device or a socket")                                \
  X(kTwoKeyScripts, "the picture carries two key scripts")                                                       \
  X(kNoKeyScript, "the picture carries no key script (no \"ifsdraw-keys\" text)")                                \
  X(kKeyScriptTooLong, "the key script is too long")                                                             \
  X(kKeyScriptParse, "the key script does not parse: {*}")                                                       \
  X(kTooManyKeys, "the key script has more than {1} keys")                                                       \
  X(kTooManyPoints, "the key script asks for more than 10^14 points")                                            \
  X(kTooManySteps, "the key script asks for more than 1.6*10^15 steps")                                          \
  /* moments and links */                                                                                        \
  X(kMomentCutShort, "the moment is cut short")                                                                  \
  X(kMomentUnknownVersion, "the moment is of a version this program does not know")                              \
  X(kMomentDamaged, "the moment is damaged")                                                                     \
  X(kMomentKeys, "the moment's keys: {*}")                                                                       \
  X(kMomentNotItsKeys, "the moment does not match its keys")                                                     \
  X(kMomentPointCount, "the moment holds a count of points its steps cannot have plotted")                       \
  X(kMomentStateStep, "the moment holds a state that begins past the moment")                                    \
  X(kMomentNumberRange, "the moment holds a number out of range")                                                \
  X(kMomentMapRange, "the moment holds a map number out of range")                                               \
  X(kMomentColourRange, "the moment holds a map colour out of range")                                            \
  X(kMomentCheckFails, "the moment is damaged (its check fails)")                                                \
  X(kMomentBytesPastEnd, "the moment has bytes past its end")                                                    \
  X(kMomentNotBase64, "the moment is damaged (not base64url)")                                                   \
  X(kMomentDamagedBy, "the moment is damaged: {*}")                                                              \
  X(kLinkDamagedOrShort, "the link is damaged or cut short")                                                     \
  X(kLinkDamaged, "the link is damaged")                                                                         \
  X(kLinkDamagedKeys, "the link is damaged: {*}")                                                                \
  X(kMomentUnknownKind, "the moment is of a kind this program does not know")                                    \
  X(kLinkTooLong, "the link is too long")                                                                        \
  X(kNotLink, "not a link to a moment of ifsdraw")                                                               \
  X(kLinkUnknownKind, "the link is of a kind this program does not know ({1})")                                  \
  X(kMomentUnknownState, "the moment is in a state this program does not have ({1})")                            \
  X(kTwoMoments, "the picture carries two moments")                                                              \
  X(kRerunsElsewhere, "the moment does not match its keys: re-running them leads elsewhere")                     \
  X(kRerunTooLong,                                                                                               \
    "the moment is not where its keys lead when run short, and re-running all {1} steps to check it would take " \
    "{2}; ifsdraw-headless --replay with --rerun-keys does that when asked")                                     \
  X(kArrivedElsewhere, "the keys do not lead to the picture they were recorded with")                            \
  X(kKeysNotTaken, "the picture's keys come where the program does not take them")                               \
  X(kKeysNotRecorded, "the picture's keys are not ones the program recorded")                                    \
  X(kNotPicture, "not a picture of ifsdraw")                                                                     \
  X(kNoMoment, "it carries no moment of the program")                                                            \
  X(kNotProgramLink, "this is not a link of the program")                                                        \
  /* a moment's values beside what its keys made */                                                              \
  X(kMapNumberNotInSet, "the moment's map number {1} is not one of the {2} maps of its transform set")           \
  X(kCurrentMapNotMap, "the moment's current map is not map {1} of its transform set")                           \
  X(kColourNotMap, "the moment's colour does not match its map number {1}")                                      \
  X(kCurrentMapNone, "the moment's current map is none of its transform set")                                    \
  X(kPointNotImage, "the moment's point does not match its image point")                                         \
  /* .ifs files of sets */                                                                                       \
  X(kIfsAtLine, "line {1}: {*}")                                                                                 \
  X(kIfsLeftOutAt, "line {1}: \"{2}\" is left out: {*}")                                                         \
  X(kIfsLeftOut, "\"{1}\" is left out: {*}")                                                                     \
  X(kIfsEmpty, "the file is empty")                                                                              \
  X(kIfsTooLarge, "the file is larger than 64 MiB")                                                              \
  X(kIfsBinary, "the file is binary, not the text of sets")                                                      \
  X(kIfsFolder, "a folder, not a file of sets")                                                                  \
  X(kIfsNoEntries, "the file holds no entries")                                                                  \
  X(kIfsNoDrawableSet, "it holds no set that can be drawn")                                                      \
  X(kIfsNothingToDraw, "it holds no set that can be drawn: {*}")                                                 \
  X(kNamedSource, "{1}: {*}")                                                                                    \
  X(kIfsNoEntryNamed, "no good entry is named \"{1}\"")                                                          \
  X(kIfsOneMoreProblem, "and 1 more problem")                                                                    \
  X(kIfsMoreProblems, "and {1} more problems")                                                                   \
  X(kIfsTooManyEntries, "the file holds more than {1} entries; this one and the rest are left out")              \
  X(kIfsNoOpenBrace, "no '{' follows its name")                                                                  \
  X(kIfsNoCloseBrace, "no '}' closes it")                                                                        \
  X(kIfsNoCloseBraceBeforeNext, "no '}' closes it before the next entry")                                        \
  X(kIfsStrayCloseBrace, "a '}' that closes no entry")                                                           \
  X(kIfsNumbersOutside, "numbers outside an entry: no NAME { before them")                                       \
  X(kIfsThreeD, "it is a 3D entry; only 2D sets can be drawn")                                                   \
  X(kIfsLineOfOne, "a line of 1 number; a map takes 6 (a b c d e f), or 7 with its weight p")                    \
  X(kIfsLineOf, "a line of {1} numbers; a map takes 6 (a b c d e f), or 7 with its weight p")                    \
  X(kIfsLineOfThreeD,                                                                                            \
    "a line of {1} numbers; a map takes 6 (a b c d e f), or 7 with its weight p (12 or 13 make a 3D map)")       \
  X(kIfsNegativeWeight, "a negative weight, {1}")                                                                \
  X(kIfsNumberTooLong, "{1} is too long to be a number")                                                         \
  X(kIfsNotNumber, "{1} is not a number")                                                                        \
  X(kIfsNotFinite, "{1} is not a finite number")                                                                 \
  X(kIfsBeyondSingle, "{1} is not a finite number (too large for single precision)")                             \
  X(kIfsTooManyMaps, "it has {1} maps; {2} is the limit")                                                        \
  X(kIfsNoMaps, "it has no maps")                                                                                \
  X(kIfsSomeWeights, "only some of its maps have a weight")                                                      \
  X(kIfsZeroWeights, "its weights are all 0")                                                                    \
  X(kNoSetToExport, "there is no transform set on screen to export")                                             \
  X(kExportNotFinite, "map {1} holds a number that is not finite")                                               \
  X(kCheckTooLong,                                                                                               \
    "checking the recording would take too long: it means re-running all {1} steps, {2}; a re-run does that "    \
    "when asked (--rerun-keys)")                                                                                 \
  X(kEditNeedsRevision,                                                                                          \
    "the script names no revision, so it runs as revision 1, which ignores {1} and every other edit: start it "  \
    "with <revision {2}>")

namespace console {

// One enumerator for each entry of IFSDRAW_REASONS, numbered from 0 in list order. An entry added
// anywhere but at the end therefore renumbers every later code. ReasonJson writes this number as
// "code", and ReasonTableJson sends the rows in the same order, so the number is also the row's
// index in the table the page receives. The uint16_t base gives room for 65 536 codes.
enum class ReasonCode : uint16_t {
// Each entry expands to its bare name and a comma. Its wording is dropped here and kept only in
// the table built by ReasonWordings.
#define IFSDRAW_REASON_CODE(code, english) code,
  // The same list is expanded here for the codes and in ReasonWordings for the wordings, both in
  // list order. kSystem therefore has value 0 and row 0, and kOnlyPrintable, second in the list,
  // has value 1 and row 1.
  IFSDRAW_REASONS(IFSDRAW_REASON_CODE)
#undef IFSDRAW_REASON_CODE
};

// One row of the wording table. Both views point into string literals built by ReasonWordings from
// the list, so they stay valid for the whole run. ReasonTableJson quotes each row as an object
// with "name" and "english".
struct ReasonWording {
  // ReasonWordings cuts the first character unconditionally, so a correct name needs every code in
  // the list to begin with k.
  std::string_view name;     // the code's name without its k, as the page knows it
  // Worded fills the slots. {N}, of one to three digits, takes the N-th argument escaped, and {*}
  // takes the whole wording of the cause. A slot past the arguments, or {*} without a cause,
  // becomes empty. kTextDoesNotInflate with the argument a and a kDeflateCutShort cause reads: the
  // text "a" does not inflate: the compressed data is cut short.
  std::string_view english;  // with {1}, {2}, ... and {*}
};

// Every code's wording, in the order of the codes.
std::span<const ReasonWording> ReasonWordings();
// The enum value indexes the table directly, since both come from the list in the same order.
// WordingOf(ReasonCode::kNotPng) gives the name "NotPng" and the wording "not a PNG file". English
// calls this once for the reason and once more for each cause beneath it.
inline const ReasonWording& WordingOf(ReasonCode code) { return ReasonWordings()[static_cast<size_t>(code)]; }

}  // namespace console
