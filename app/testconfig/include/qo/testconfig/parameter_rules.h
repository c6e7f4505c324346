#pragma once
// The benchmark parameter edits of the test configuration page: their values, the rules that
// move a typed, stepped or left value into range, the texts they show and which controls are
// enabled for a record. The widgets only show what this says.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qo/model/benchmark_config.h"

namespace qo::testconfig {

enum ParamEdit : int {
  kEditDuration = 0,
  kEditTrials,
  kEditRateInit,
  kEditRateMin,  // "Min Rate" on the throughput tab, "Step Rate" on the others
  kEditRateMax,
  kEditResolution,
  kEditAcceptLoss,
  kEditFrameStart,
  kEditFrameStep,
  kEditFrameStop,
  kEditLearnRetry,
  kEditDelayLearning,
  kEditDelayTransmit,
};
inline constexpr int kParamEditCount = 13;

inline constexpr std::uint16_t kFrameSizeMax = 16100;
inline constexpr std::uint16_t kFrameSizeMinL2 = 60;
inline constexpr std::uint16_t kFrameSizeMinIPv6 = 80;
// Frames above this size are not carried by the 100M modules.
inline constexpr std::uint32_t kJumboLimit100M = 2032;

// The values the edits show: those of the selected benchmark's record.
struct EditValues {
  std::uint32_t duration = 3;
  std::uint32_t trials = 1;
  double rateInit = 50.0;
  double rateMin = 10.0;
  double rateMax = 100.0;
  double resolution = 1.0;
  std::uint64_t acceptLoss = 0;
  std::uint32_t frameStart = 64;
  std::uint32_t frameStep = 64;
  std::uint32_t frameStop = 128;
  std::uint32_t learnRetry = 1;
  double delayLearning = 1.0;
  double delayTransmit = 1.0;
  bool operator==(const EditValues&) const = default;
};

// What the rules depend on besides the values.
struct RuleContext {
  int benchmark = model::kThroughput;
  std::uint16_t frameSizeMin = kFrameSizeMinL2;  // 80 under IPv6
};

enum class EditKind { Integer, Number };

// One row of the edit table.
struct ParamEditInfo {
  ParamEdit edit;
  const char* label;  // the throughput tab's label
  EditKind kind;
  const char* toolTip;  // empty: none
};
const std::array<ParamEditInfo, kParamEditCount>& ParamEdits();

// The framework's refusals of a text that is not a number.
inline constexpr const char* kEnterPositiveInteger = "Enter a positive integer.";
inline constexpr const char* kEnterNumber = "Enter a number.";

// Reads an edit's text. Integer edits take blanks around digits only; number edits a decimal
// number, signed. Nothing for a text that is not one (the caller shows the refusal);
// an empty text, or a number edit's sign or point alone, is reported apart: it is the edit
// being retyped.
struct ParsedText {
  bool empty = false;
  bool valid = false;
  std::uint64_t integer = 0;
  double number = 0;
};
ParsedText ParseEditText(ParamEdit edit, std::string_view text);
const char* RefusalFor(ParamEdit edit);
// Puts a parsed value into its edit's field of `values` (integers saturate at the field).
void SetEditValue(EditValues& values, ParamEdit edit, const ParsedText& parsed);

// The rule applied on every change of the text. Returns whether it moved a value.
bool ApplyChangeRule(ParamEdit edit, EditValues& values, const RuleContext& context);
// The rule applied when the edit loses the focus. Returns whether it moved a value.
bool ApplyLeaveRule(ParamEdit edit, EditValues& values, const RuleContext& context);
// A spin arrow: +1 up, -1 down, each only while its condition holds. Returns whether the
// value changed.
bool ApplySpinStep(ParamEdit edit, bool up, EditValues& values, const RuleContext& context);

// Leaving "Stopping at" with this value while a 100M port is paired brings the jumbo notice.
bool NeedsJumboNotice(std::uint32_t frameStop, const std::array<std::int32_t, 9>& configPortCounts);
inline constexpr const char* kJumboNotice = "Notice : Kd-2xx series will not Support Jumbo frame larger than 2032";

// Edits whose typed text loses its leading zeros at once ("007" shows "7").
bool DropsLeadingZeros(ParamEdit edit);

// The text an edit shows: rates "%.2f", delays "%.1f", integers plain.
std::string EditText(ParamEdit edit, const EditValues& values);
// The longest text the edit shows for a value its rules accept (its widest value).
std::string LongestEditText(ParamEdit edit);
// The text the plain value exchange gives an edit (Reset): reals with up to 15 significant
// digits and no trailing zeros ("50", "0.5"), integers plain.
std::string ExchangedText(ParamEdit edit, const EditValues& values);
// The leading decimal number of a text, 0 without one (what a rate edit stores while typed).
double LeadingNumber(std::string_view text);

// Field access of the record.
void StoreEdit(ParamEdit edit, const EditValues& values, model::TestConfig& record);
// The values of a record as a tab switch shows them; the record takes the shown forms back
// (rates to two decimals, delays to one).
EditValues ShowRecord(model::TestConfig& record);

// Which parameter controls are usable for a record on a tab.
struct ParamControlStates {
  std::array<bool, kParamEditCount> edits{};  // each edit with its spin
  bool customBox = true;     // "Custom"
  bool editCustom = false;   // "Edit.."
  bool nextHopBox = false;   // hidden "Next-Hop Test"
  bool minRateLabel = true;  // "Min Rate" shown, else "Step Rate"
  bool bidirection = true;   // "Bi-Direction": One to One only
  bool operator==(const ParamControlStates&) const = default;
};
ParamControlStates ControlStates(const model::TestConfig& record, int benchmark, int topology);

}  // namespace qo::testconfig
