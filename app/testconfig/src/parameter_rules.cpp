/*
 * Turns typed parameter text into values, keeps those values within their limits and moves them to
 * and from the stored test record. Text goes through ParseEditText and SetEditValue into an
 * EditValues; ApplyChangeRule makes the mild corrections that suit a half-typed number,
 * ApplyLeaveRule enforces the full ranges and the limits between fields, and StoreEdit writes one
 * field to the record. ShowRecord runs the other way and also writes its corrections back. The
 * functions keep no state between calls, and the rules report whether they moved a value.
 */
#include "qo/testconfig/parameter_rules.h"

#include "qo/model/card_types.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qo::testconfig {
namespace {

constexpr std::uint32_t kDurationMax = 300000;
constexpr std::uint32_t kTrialsMax = 100;
constexpr std::uint32_t kLearnRetryMax = 10;
constexpr double kRateMax = 100.0;
constexpr double kRateMin = 0.01;
constexpr double kDelayMax = 30.0;
constexpr double kDelayLearningMin = 0.5;

// Looked up by the ParamEdit value itself, so the rows must stand in the order of that
// enumeration. The kind in each row decides how ParseEditText reads the text and which refusal
// message applies; the range text is for display and does not drive the rules.
constexpr std::array<ParamEditInfo, kParamEditCount> kEdits = {{
    {kEditDuration, "Duration (Secs)", EditKind::Integer, "1 ~ 300000"},
    {kEditTrials, "Number of Trials", EditKind::Integer, "1 ~ 100"},
    {kEditRateInit, "Initial Rate", EditKind::Number, "0.01 ~ 100"},
    {kEditRateMin, "Min Rate", EditKind::Number, "0.01 ~ 100"},
    {kEditRateMax, "Max Rate", EditKind::Number, "0.01 ~ 100"},
    {kEditResolution, "Resolution", EditKind::Number, "0.01 ~ 100"},
    {kEditAcceptLoss, "Acceptable Loss (Packets)", EditKind::Integer, ">= 0"},
    {kEditFrameStart, "Starting from", EditKind::Integer, "60 ~ 16100 (IPv6: Min. from 80)"},
    {kEditFrameStep, "Frame Size Step ", EditKind::Integer, ""},
    {kEditFrameStop, "Stopping at", EditKind::Integer, "60 ~ 16100 (IPv6: Min. from 80)"},
    {kEditLearnRetry, "Learning Retry", EditKind::Integer, "1 ~ 10"},
    {kEditDelayLearning, "Delay Time After Learning", EditKind::Number, "0.5 ~ 30"},
    {kEditDelayTransmit, "Delay Time After Transmit", EditKind::Number, "0 ~ 30"},
}};

// Rounds by way of decimal text, so the result is the double that the printed number reads back
// to: 33.336 with two decimals becomes 33.34.
double Rounded(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::strtod(text, nullptr);
}

// Moves `value` to `bound` when `condition` holds; notes the move.
template <typename T>
void MoveIf(bool condition, T& value, T bound, bool& moved) {
  // A value already at its bound is not reported as moved. That lets the rounding steps pass true
  // as the condition and still report only real changes. Value and bound must have the same type,
  // hence the 1u and std::uint32_t{...} in the calls.
  if (condition && value != bound) {
    value = bound;
    moved = true;
  }
}

// Keeps the duration in 1 to 300000: 0 becomes 1 and 400000 becomes 300000. The same rule serves
// while typing and on leaving.
bool DurationRule(EditValues& v) {
  bool moved = false;
  MoveIf(v.duration == 0, v.duration, 1u, moved);
  MoveIf(v.duration > kDurationMax, v.duration, kDurationMax, moved);
  return moved;
}

bool TrialsRule(EditValues& v) {
  bool moved = false;
  MoveIf(v.trials == 0, v.trials, 1u, moved);
  MoveIf(v.trials > kTrialsMax, v.trials, kTrialsMax, moved);
  return moved;
}

bool DelayLearningRule(EditValues& v) {
  bool moved = false;
  MoveIf(v.delayLearning < kDelayLearningMin, v.delayLearning, kDelayLearningMin, moved);
  MoveIf(v.delayLearning > kDelayMax, v.delayLearning, kDelayMax, moved);
  return moved;
}

bool DelayTransmitRule(EditValues& v) {
  bool moved = false;
  MoveIf(v.delayTransmit < 0.0, v.delayTransmit, 0.0, moved);
  MoveIf(v.delayTransmit > kDelayMax, v.delayTransmit, kDelayMax, moved);
  return moved;
}

// Clips instead of wrapping: 4294967296 becomes 4294967295, not 0.
std::uint32_t Saturated(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// Clips to the largest value of the narrower type, so 70000 stored in 16 bits becomes 65535 rather
// than 4464.
template <typename T>
T Narrowed(std::uint64_t value) {
  return static_cast<T>(std::min<std::uint64_t>(value, std::numeric_limits<T>::max()));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const std::array<ParamEditInfo, kParamEditCount>& ParamEdits() { return kEdits; }

const char* RefusalFor(ParamEdit edit) {
  return kEdits[static_cast<std::size_t>(edit)].kind == EditKind::Integer ? kEnterPositiveInteger : kEnterNumber;
}

// Has three outcomes: empty for blank text or a number barely begun, valid with the value filled
// in, or neither flag set for text to be refused. Blanks and tabs around the number are dropped
// first. Ranges are not checked here, apart from what the integer type can hold.
ParsedText ParseEditText(ParamEdit edit, std::string_view text) {
  ParsedText parsed;
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  const std::string_view body = text.substr(begin, end - begin);
  if (body.empty()) {
    parsed.empty = true;
    return parsed;
  }
  if (kEdits[static_cast<std::size_t>(edit)].kind == EditKind::Integer) {
    const std::uint64_t limit =
        edit == kEditAcceptLoss ? std::numeric_limits<std::uint64_t>::max() : std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    for (const char c : body) {
      // Signs and points are refused as well, so "-5" is no integer here. The cast is needed
      // because isdigit is undefined for negative char values.
      if (!std::isdigit(static_cast<unsigned char>(c))) return parsed;
      const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      // Tests for overflow before multiplying. With the 32-bit limit 4294967295 and value
      // 429496729, a digit 5 gives (limit - 5) / 10 = 429496729 and passes; a digit 6 gives
      // 429496728 and is refused.
      if (value > (limit - digit) / 10) return parsed;
      value = value * 10 + digit;
    }
    parsed.valid = true;
    parsed.integer = value;
    parsed.number = static_cast<double>(value);
    return parsed;
  }
  // A sign or point alone is a number being typed.
  if (body == "-" || body == "+" || body == "." || body == "-." || body == "+.") {
    parsed.empty = true;
    return parsed;
  }
  // strtod would also accept words such as "inf" and "nan" and hexadecimal numbers; this filter
  // lets through only the characters of a plain decimal.
  for (const char c : body) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
      return parsed;
    }
  }
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(body);
  char* stop = nullptr;
  const double value = std::strtod(copy.c_str(), &stop);
  // The whole text must be used up, so "1e" and "1-2" are refused. The self-comparison fails for
  // NaN, and the bounds catch the infinity that "1e999" produces.
  if (stop != copy.c_str() + copy.size() || !(value == value) || value > 1e300 || value < -1e300) return parsed;
  parsed.valid = true;
  parsed.number = value;
  return parsed;
}

// Copies without checking, so p should come from a valid parse. Whole-number fields take integer
// and the others number; the limits are left to the rules.
void SetEditValue(EditValues& v, ParamEdit edit, const ParsedText& p) {
  switch (edit) {
    case kEditDuration: v.duration = Saturated(p.integer); break;
    case kEditTrials: v.trials = Saturated(p.integer); break;
    case kEditRateInit: v.rateInit = p.number; break;
    case kEditRateMin: v.rateMin = p.number; break;
    case kEditRateMax: v.rateMax = p.number; break;
    case kEditResolution: v.resolution = p.number; break;
    case kEditAcceptLoss: v.acceptLoss = p.integer; break;
    case kEditFrameStart: v.frameStart = Saturated(p.integer); break;
    case kEditFrameStep: v.frameStep = Saturated(p.integer); break;
    case kEditFrameStop: v.frameStop = Saturated(p.integer); break;
    case kEditLearnRetry: v.learnRetry = Saturated(p.integer); break;
    case kEditDelayLearning: v.delayLearning = p.number; break;
    case kEditDelayTransmit: v.delayTransmit = p.number; break;
  }
}

// Corrects only the field being edited and returns whether it moved. Values that may still be on
// their way are left alone: a start size of 1, typed towards 1518, stays even though it is below
// the minimum.
bool ApplyChangeRule(ParamEdit edit, EditValues& v, const RuleContext&) {
  bool moved = false;
  switch (edit) {
    case kEditDuration: return DurationRule(v);
    case kEditTrials: return TrialsRule(v);
    case kEditFrameStart:
      // A start above the overall maximum goes to that maximum, even if Stop is lower; the
      // comparison with Stop applies to starts within range.
      if (v.frameStart > kFrameSizeMax) {
        MoveIf(true, v.frameStart, std::uint32_t{kFrameSizeMax}, moved);
      } else {
        MoveIf(v.frameStart > v.frameStop, v.frameStart, v.frameStop, moved);
      }
      // Comes last because a Stop of 0 would have pulled the start down to 0 just before.
      MoveIf(v.frameStart == 0, v.frameStart, std::uint32_t{kFrameSizeMinL2}, moved);
      return moved;
    case kEditFrameStep:
      MoveIf(v.frameStep == 0, v.frameStep, 1u, moved);
      MoveIf(v.frameStep > kFrameSizeMax, v.frameStep, std::uint32_t{kFrameSizeMax}, moved);
      return moved;
    case kEditFrameStop:
      MoveIf(v.frameStop > kFrameSizeMax, v.frameStop, std::uint32_t{kFrameSizeMax}, moved);
      MoveIf(v.frameStop == 0, v.frameStop, v.frameStart, moved);
      return moved;
    case kEditDelayLearning: return DelayLearningRule(v);
    case kEditDelayTransmit: return DelayTransmitRule(v);
    default: return false;  // rates, loss and retry take the number as typed
  }
}

// Applies the full limits once a field is finished. Only the field named by edit changes; the
// neighbours serve as bounds, so the order in which fields are left affects the outcome.
bool ApplyLeaveRule(ParamEdit edit, EditValues& v, const RuleContext& context) {
  bool moved = false;
  const std::uint32_t frameMin = context.frameSizeMin;
  switch (edit) {
    case kEditDuration: return DurationRule(v);
    case kEditTrials: return TrialsRule(v);
    case kEditRateInit:
      MoveIf(v.rateInit > kRateMax, v.rateInit, kRateMax, moved);
      MoveIf(v.rateInit <= kRateMin, v.rateInit, kRateMin, moved);
      // The limit by the Max Rate comes after the fixed range and so has the last word before
      // rounding.
      MoveIf(v.rateInit > v.rateMax, v.rateInit, v.rateMax, moved);
      MoveIf(true, v.rateInit, Rounded(v.rateInit, 2), moved);
      return moved;
    case kEditRateMin:
      MoveIf(v.rateMin > kRateMax, v.rateMin, kRateMax, moved);
      MoveIf(v.rateMin <= kRateMin, v.rateMin, kRateMin, moved);
      // In a throughput test the Initial Rate is the ceiling for the minimum; in the other
      // benchmarks the Max Rate is.
      if (context.benchmark == model::kThroughput) {
        MoveIf(v.rateMin > v.rateInit, v.rateMin, v.rateInit, moved);
      } else {
        MoveIf(v.rateMin > v.rateMax, v.rateMin, v.rateMax, moved);
      }
      MoveIf(true, v.rateMin, Rounded(v.rateMin, 2), moved);
      return moved;
    case kEditRateMax:
      MoveIf(v.rateMax > kRateMax, v.rateMax, kRateMax, moved);
      MoveIf(v.rateMax < kRateMin, v.rateMax, kRateMin, moved);
      // Max gives way to Min: entering 20 with a Min of 30 gives 30.
      MoveIf(v.rateMax < v.rateMin, v.rateMax, v.rateMin, moved);
      MoveIf(true, v.rateMax, Rounded(v.rateMax, 2), moved);
      return moved;
    case kEditResolution:
      MoveIf(v.resolution > kRateMax, v.resolution, kRateMax, moved);
      MoveIf(v.resolution < kRateMin, v.resolution, kRateMin, moved);
      MoveIf(true, v.resolution, Rounded(v.resolution, 2), moved);
      return moved;
    case kEditAcceptLoss: return false;
    case kEditFrameStart:
      MoveIf(v.frameStart > kFrameSizeMax, v.frameStart, std::uint32_t{kFrameSizeMax}, moved);
      MoveIf(v.frameStart < frameMin, v.frameStart, frameMin, moved);
      // Stop is applied last and wins over the minimum from the context if the two conflict.
      MoveIf(v.frameStart > v.frameStop, v.frameStart, v.frameStop, moved);
      return moved;
    case kEditFrameStep: {
      // The step may not exceed the distance between the sizes: from 64 to 128 the span is 64, so
      // a step of 100 becomes 64. When Stop is not above Start the span is 0 and the step becomes
      // 1, never 0.
      const std::uint32_t span = v.frameStop > v.frameStart ? v.frameStop - v.frameStart : 0;
      MoveIf(v.frameStep > span, v.frameStep, span == 0 ? 1u : span, moved);
      return moved;
    }
    case kEditFrameStop:
      MoveIf(v.frameStop > kFrameSizeMax, v.frameStop, std::uint32_t{kFrameSizeMax}, moved);
      MoveIf(v.frameStop < frameMin, v.frameStop, frameMin, moved);
      MoveIf(v.frameStop < v.frameStart, v.frameStop, v.frameStart, moved);
      return moved;
    case kEditLearnRetry:
      MoveIf(v.learnRetry > kLearnRetryMax, v.learnRetry, kLearnRetryMax, moved);
      MoveIf(v.learnRetry == 0, v.learnRetry, 1u, moved);
      return moved;
    case kEditDelayLearning: return DelayLearningRule(v);
    case kEditDelayTransmit: return DelayTransmitRule(v);
  }
  return false;
}

// Moves one value by one click of its spin control and returns whether it changed. Where a step
// would break a limit tested here, the value stays put instead of being cut to the limit.
bool ApplySpinStep(ParamEdit edit, bool up, EditValues& v, const RuleContext& context) {
  const EditValues before = v;
  const std::uint32_t frameMin = context.frameSizeMin;
  switch (edit) {
    case kEditDuration:
      if (up && v.duration < kDurationMax) ++v.duration;
      if (!up && v.duration > 1) --v.duration;
      break;
    case kEditTrials:
      if (up && v.trials < kTrialsMax) ++v.trials;
      if (!up && v.trials > 1) --v.trials;
      break;
    case kEditRateInit:
      if (up && v.rateInit < kRateMax && v.rateInit < v.rateMax) v.rateInit += 1;
      // The step down is refused if it would pass the Min Rate: 10.5 with a minimum of 10 stays at
      // 10.5.
      if (!up && v.rateInit > 1 && !(v.rateInit - 1 < v.rateMin)) v.rateInit -= 1;
      break;
    case kEditRateMin:
      if (up && v.rateMin < kRateMax && !(v.rateMin + 1 > v.rateMax) && !(v.rateMin + 1 > v.rateInit)) v.rateMin += 1;
      if (!up && v.rateMin > 1) v.rateMin -= 1;
      break;
    case kEditRateMax:
      if (up && v.rateMax < kRateMax) v.rateMax += 1;
      // Max may not step below Min or Initial, so lowering it never pushes the other two.
      if (!up && v.rateMax > 1 && !(v.rateMax - 1 < v.rateMin) && !(v.rateMax - 1 < v.rateInit)) v.rateMax -= 1;
      break;
    case kEditResolution:
      if (up && v.resolution < kRateMax) v.resolution += 1;
      // Unlike the other rates, this one is cut to the minimum: 0.5 steps down to 0.01, and a
      // further click changes nothing.
      if (!up && v.resolution > 0) v.resolution = std::max(v.resolution - 1, kRateMin);
      break;
    case kEditAcceptLoss:
      if (up && v.acceptLoss < std::numeric_limits<std::uint64_t>::max()) ++v.acceptLoss;
      if (!up && v.acceptLoss > 0) --v.acceptLoss;
      break;
    case kEditFrameStart:
      if (up && v.frameStart < kFrameSizeMax && v.frameStart < v.frameStop) ++v.frameStart;
      if (!up && v.frameStart > frameMin) --v.frameStart;
      break;
    case kEditFrameStep:
      if (up && v.frameStep < kFrameSizeMax && v.frameStep < v.frameStop) ++v.frameStep;
      if (!up && v.frameStep > 1) --v.frameStep;
      break;
    case kEditFrameStop:
      if (up && v.frameStop < kFrameSizeMax) ++v.frameStop;
      if (!up && v.frameStop > frameMin && v.frameStop > v.frameStart) --v.frameStop;
      break;
    case kEditLearnRetry:
      if (up && v.learnRetry < kLearnRetryMax) ++v.learnRetry;
      if (!up && v.learnRetry > 1) --v.learnRetry;
      break;
    case kEditDelayLearning:
      if (up && v.delayLearning < kDelayMax) v.delayLearning += 0.5;
      if (!up && v.delayLearning > kDelayLearningMin) v.delayLearning -= 0.5;
      break;
    case kEditDelayTransmit:
      if (up && v.delayTransmit < kDelayMax) v.delayTransmit += 1;
      if (!up && v.delayTransmit > 0) v.delayTransmit -= 1;
      break;
  }
  // Comparing with the copy covers all cases at once; a click at a limit gives false.
  return !(v == before);
}

bool NeedsJumboNotice(std::uint32_t frameStop, const std::array<std::int32_t, 9>& counts) {
  // The count classes are numbered from 1, as in CountPort, so the index is one less. This class
  // and the two after it are read together as the 100M ports, and any one of them in use is enough
  // for the notice.
  const int first100M = model::kCount100MCopper - 1;
  const bool uses100M = counts[first100M] > 0 || counts[first100M + 1] > 0 || counts[first100M + 2] > 0;
  return frameStop > kJumboLimit100M && uses100M;
}

bool DropsLeadingZeros(ParamEdit edit) {
  return edit == kEditAcceptLoss || edit == kEditFrameStart || edit == kEditFrameStep || edit == kEditFrameStop;
}

// Rates get two decimals and delays one, the same as the rounding in ShowRecord, so the shown text
// and the held value agree. Whole numbers return directly and do not use the buffer.
std::string EditText(ParamEdit edit, const EditValues& v) {
  char text[64];
  switch (edit) {
    case kEditRateInit: std::snprintf(text, sizeof text, "%.2f", v.rateInit); break;
    case kEditRateMin: std::snprintf(text, sizeof text, "%.2f", v.rateMin); break;
    case kEditRateMax: std::snprintf(text, sizeof text, "%.2f", v.rateMax); break;
    case kEditResolution: std::snprintf(text, sizeof text, "%.2f", v.resolution); break;
    case kEditDelayLearning: std::snprintf(text, sizeof text, "%.1f", v.delayLearning); break;
    case kEditDelayTransmit: std::snprintf(text, sizeof text, "%.1f", v.delayTransmit); break;
    case kEditAcceptLoss: return std::to_string(v.acceptLoss);
    case kEditDuration: return std::to_string(v.duration);
    case kEditTrials: return std::to_string(v.trials);
    case kEditFrameStart: return std::to_string(v.frameStart);
    case kEditFrameStep: return std::to_string(v.frameStep);
    case kEditFrameStop: return std::to_string(v.frameStop);
    case kEditLearnRetry: return std::to_string(v.learnRetry);
  }
  return text;
}

// Formats every field at its upper limit, where the text is longest: "100.00" for a rate, "300000"
// for the duration.
std::string LongestEditText(ParamEdit edit) {
  EditValues widest;
  widest.duration = kDurationMax;
  widest.trials = kTrialsMax;
  widest.rateInit = widest.rateMin = widest.rateMax = widest.resolution = kRateMax;
  widest.acceptLoss = std::numeric_limits<std::uint64_t>::max();
  widest.frameStart = widest.frameStep = widest.frameStop = kFrameSizeMax;
  widest.learnRetry = kLearnRetryMax;
  widest.delayLearning = widest.delayTransmit = kDelayMax;
  return EditText(edit, widest);
}

// Writes the fractional fields with up to 15 significant digits instead of the display decimals,
// so 33.335 stays 33.335. Whole numbers are the same as in EditText.
std::string ExchangedText(ParamEdit edit, const EditValues& v) {
  double real = 0;
  switch (edit) {
    case kEditRateInit: real = v.rateInit; break;
    case kEditRateMin: real = v.rateMin; break;
    case kEditRateMax: real = v.rateMax; break;
    case kEditResolution: real = v.resolution; break;
    case kEditDelayLearning: real = v.delayLearning; break;
    case kEditDelayTransmit: real = v.delayTransmit; break;
    default: return EditText(edit, v);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", real);
  return text;
}

// Reads the number at the start and ignores the rest: "12abc" gives 12. Text without a number, or
// NaN, gives 0.
double LeadingNumber(std::string_view text) {
  const std::string copy(text);
  char* stop = nullptr;
  const double value = std::strtod(copy.c_str(), &stop);
  return stop == copy.c_str() || !(value == value) ? 0.0 : value;
}

void StoreEdit(ParamEdit edit, const EditValues& v, model::TestConfig& r) {
  switch (edit) {
    // The record field is signed, so the value is clipped to its largest positive number first; a
    // plain cast could turn it negative.
    case kEditDuration: r.Duration = static_cast<std::int32_t>(std::min<std::uint32_t>(v.duration, 0x7FFFFFFF)); break;
    case kEditTrials: r.Trail_Number = Narrowed<std::uint16_t>(v.trials); break;
    case kEditRateInit: r.Rate_Init = v.rateInit; break;
    case kEditRateMin: r.Rate_Min = v.rateMin; break;
    case kEditRateMax: r.Rate_Max = v.rateMax; break;
    case kEditResolution: r.Rate_Resolution = v.resolution; break;
    case kEditAcceptLoss: r.Value_Accept = v.acceptLoss; break;
    case kEditFrameStart: r.FrameSize_Start = Narrowed<std::uint16_t>(v.frameStart); break;
    case kEditFrameStep: r.FrameSize_Step = Narrowed<std::uint16_t>(v.frameStep); break;
    case kEditFrameStop: r.FrameSize_Stop = Narrowed<std::uint16_t>(v.frameStop); break;
    case kEditLearnRetry: r.Learn_Retry = Narrowed<std::uint16_t>(v.learnRetry); break;
    case kEditDelayLearning: r.DTAL = v.delayLearning; break;
    case kEditDelayTransmit: r.DTAT = v.delayTransmit; break;
  }
}

// Fills the edit values from the record and changes the record too: each value is stored back
// after rounding and its change rule. A negative duration turns into a very large unsigned number
// and so ends at 300000.
EditValues ShowRecord(model::TestConfig& r) {
  EditValues v;
  v.duration = static_cast<std::uint32_t>(r.Duration);
  v.trials = r.Trail_Number;
  v.rateInit = Rounded(r.Rate_Init, 2);
  v.rateMin = Rounded(r.Rate_Min, 2);
  v.rateMax = Rounded(r.Rate_Max, 2);
  v.resolution = Rounded(r.Rate_Resolution, 2);
  v.acceptLoss = r.Value_Accept;
  v.frameStart = r.FrameSize_Start;
  v.frameStep = r.FrameSize_Step;
  v.frameStop = r.FrameSize_Stop;
  v.learnRetry = r.Learn_Retry;
  v.delayLearning = Rounded(r.DTAL, 1);
  v.delayTransmit = Rounded(r.DTAT, 1);
  // The edits are shown in this order, each text running its change rule; Stop comes before
  // Start so that Start is compared with the new Stop.
  constexpr ParamEdit kShowOrder[] = {kEditRateInit,  kEditRateMin,   kEditRateMax,       kEditResolution,
                                      kEditAcceptLoss, kEditFrameStep, kEditFrameStop,     kEditFrameStart,
                                      kEditDuration,   kEditTrials,    kEditLearnRetry,    kEditDelayLearning,
                                      kEditDelayTransmit};
  // Only the change rules run here, so rates are rounded but not forced into their range. The
  // empty context is enough because ApplyChangeRule does not use it.
  for (const ParamEdit edit : kShowOrder) {
    ApplyChangeRule(edit, v, RuleContext{});
    StoreEdit(edit, v, r);
  }
  return v;
}

// Starts with all edits enabled and switches off those the record or benchmark makes meaningless.
// Duration, trials and the delay after transmit are not switched off by any of these conditions.
ParamControlStates ControlStates(const model::TestConfig& r, int benchmark, int topology) {
  ParamControlStates s;
  s.edits.fill(true);
  // Custom or random frame sizes replace the start, step and stop sizes, and the rate edits are
  // disabled along with them.
  const bool plainSizes = r.Select_Custom == 0 && r.Select_Random == 0;
  const bool learning = r.Learn_Mode != model::kLearnNever;
  s.edits[kEditLearnRetry] = learning;
  s.edits[kEditDelayLearning] = learning;
  for (const ParamEdit edit : {kEditFrameStart, kEditFrameStep, kEditFrameStop, kEditRateInit, kEditRateMin, kEditRateMax}) {
    s.edits[edit] = plainSizes;
  }
  // Resolution and acceptable loss are open in a throughput test only, and then only with plain
  // frame sizes.
  s.edits[kEditResolution] = benchmark == model::kThroughput && plainSizes;
  s.edits[kEditAcceptLoss] = benchmark == model::kThroughput && plainSizes;
  s.customBox = r.Select_Random == 0;
  s.editCustom = r.Select_Custom != 0;
  s.nextHopBox = r.Select_Router != 0;
  s.minRateLabel = benchmark == model::kThroughput;
  s.bidirection = topology == model::kOneToOne;
  return s;
}

}  // namespace qo::testconfig
