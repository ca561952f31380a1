// Safety limits of the evaluator, so that pasted or generated text ends in an error message instead of
// exhausting the stack or freezing the program.
//
// Depth: every nested expression (parentheses, function arguments, the value of a definition, and the text
// of every expression symbol, function or solver trial evaluated on the way) takes one level; 256 levels
// are far beyond anything typed by hand and far below what the stack holds.
//
// Work: one top-level evaluation may parse only so much text. Symbols may refer to each other as a tree that
// doubles at every level (":b()=a+a; :c()=b+b; ..."), and solvers nested in solvers multiply their trial
// runs, so the work is not bounded by the length of the text. Work is counted in characters parsed plus a
// few per text evaluated (starting an evaluation costs about as much as parsing eight characters). The
// default of 5*10^7 is about two seconds on a current machine; a solver run over an expression of a few
// thousand characters stays below it.
#pragma once

#include <cstddef>

namespace vt {

constexpr unsigned kMaxNestingDepth = 256;
constexpr size_t kDefaultWorkLimit = 50'000'000;
constexpr size_t kWorkPerEvaluation = 8;

// Takes one nesting level for its lifetime; raises EExpressionLimit at position when none is left.
class TNestingLevel {
public:
  explicit TNestingLevel(size_t position);
  ~TNestingLevel();
  TNestingLevel(const TNestingLevel&) = delete;
  TNestingLevel& operator=(const TNestingLevel&) = delete;
};

// Charges the evaluation of a text of that length to the current top-level evaluation. When nothing is
// nested a new top-level evaluation starts, allowed workLimit units; raises EExpressionLimit when the
// allowance is spent.
void ChargeEvaluation(size_t textLength, size_t workLimit);

// A window opened from inside an evaluation (the plot) evaluates again on every redraw and every edit of its
// boxes. Charged to the evaluation that opened it, that work would soon spend its allowance, so the window
// detaches its evaluations: while a TDetachedEvaluations lives, every evaluation started at the nesting
// depth it was made at gets an allowance of its own, as a top-level one does. The nesting depth keeps
// counting, and the outer allowance is as it was when the object ends.
class TDetachedEvaluations {
public:
  TDetachedEvaluations();
  ~TDetachedEvaluations();
  TDetachedEvaluations(const TDetachedEvaluations&) = delete;
  TDetachedEvaluations& operator=(const TDetachedEvaluations&) = delete;

private:
  unsigned outerBase_;
  size_t outerWorkLeft_;
};

// One allowance of workLimit shared by every evaluation made while this lives, so that a batch of
// evaluations (the samples of one redraw) is bounded as a whole. Takes one nesting level; raises
// EExpressionLimit when none is left. The outer allowance is as it was when the object ends.
class TSharedWorkAllowance {
public:
  explicit TSharedWorkAllowance(size_t workLimit);
  ~TSharedWorkAllowance();
  TSharedWorkAllowance(const TSharedWorkAllowance&) = delete;
  TSharedWorkAllowance& operator=(const TSharedWorkAllowance&) = delete;

private:
  TNestingLevel level_{0};
  size_t outerWorkLeft_;
};

} // namespace vt
