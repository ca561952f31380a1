// The two modal prompts for a single number, built on the entry boxes:
//
//   AskInteger(caption, prompt, value, spinIncrement, width, max, min)
//   AskFloat(caption, prompt, value, spinIncrement, width, max, min)
//
// The window shows caption as its title, the prompt above one entry box (with Min, Max, Value and
// SpinIncrement set in that order, all text selected) and "OK" and "Cancel". `value` is read and, only when
// the user confirms a valid number, written; the result tells whether that happened. `width` is the
// client width in dialog units of the message font (a quarter of the average letter width each).
//
// OK with a text that is not a valid number keeps the window open: the reason (the evaluator's message,
// "Value must be integer", or "Value not in allowed range: [min - max]") goes to the program's error
// display and the caret goes to the fault. The clamped value a box holds for an out-of-range text is never
// handed back, so nothing the user did not type reaches the caller.
#pragma once

#include <QString>

#include <cstdint>

namespace vt {

bool AskInteger(const QString& caption, const QString& prompt, int32_t& value, int32_t spinIncrement, int width,
                int32_t max, int32_t min);
bool AskFloat(const QString& caption, const QString& prompt, long double& value, long double spinIncrement,
              int width, long double max, long double min);

} // namespace vt
