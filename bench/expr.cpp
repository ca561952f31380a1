// The expression evaluator against muparser, side by side.
//
// FreshStrings: what an entry box does, parse and evaluate a text seen for the first time. Each run cycles
// through a pool of distinct texts of the three shapes typed into dialogs, so neither side can reuse a parse.
// SolverRun: the pattern search of num.root on x^3-x-1. Ours evaluates the expression text afresh at each
// trial point, as the engine defines; the reference runs the same search over muparser's compiled form,
// which is where a compiling parser shines.
// ManyDefinitions: 300,000 user definitions in a shuffled order, as a long script makes them, into our symbol
// table and into muparser's variable table.
// Every benchmark is a pair "<topic>/ours" and "<topic>/reference"; the ratios are printed at the end.
#include "RunTimeReporter.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FreshTexts()
{
  std::vector<std::string> texts;
  for (int i = 1; i <= 1000; ++i) {
    texts.push_back(std::to_string(i * 10) + "/4");
    texts.push_back(std::to_string(i % 9 + 1) + "*pi*r^2");
    texts.push_back("sin(" + std::to_string(i % 90) + "*pi/180)+sqrt(2)");
  }
  return texts;
}

void FreshStringsOurs(benchmark::State& state)
{
  const std::vector<std::string> texts = FreshTexts();
  vt::Evaluate(":r=3; 0");
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vt::Evaluate(texts[next]));
    next = (next + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void FreshStringsReference(benchmark::State& state)
{
  const std::vector<std::string> texts = FreshTexts();
  mu::Parser parser;
  double r = 3;
  parser.DefineVar("r", &r);
  parser.DefineConst("pi", M_PI);
  size_t next = 0;
  for (auto _ : state) {
    parser.SetExpr(texts[next]);
    benchmark::DoNotOptimize(parser.Eval());
    next = (next + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void SolverRunOurs(benchmark::State& state)
{
  for (auto _ : state) benchmark::DoNotOptimize(vt::Evaluate("num.root(x^3-x-1, x)"));
}

// The engine's pattern search, written out over muparser with a variable bound to x.
double MuparserRoot(mu::Parser& parser, double& x)
{
  const auto valueAt = [&](double at) {
    x = at;
    return std::fabs(parser.Eval());
  };
  double xbest = 0.500000001, best = valueAt(xbest), step = 1;
  for (int iteration = 0; iteration < 5000 && xbest + step != xbest; ++iteration) {
    if (const double value = valueAt(xbest + step); best > value) {
      xbest += step, best = value, step *= 1.1;
    } else if (const double back = valueAt(xbest - step); best > back) {
      xbest -= step, best = back, step *= -1.1;
    } else {
      step /= 2;
    }
  }
  return xbest;
}

void SolverRunReference(benchmark::State& state)
{
  mu::Parser parser;
  double x = 0;
  parser.DefineVar("x", &x);
  for (auto _ : state) {
    parser.SetExpr("x^3-x-1");
    benchmark::DoNotOptimize(MuparserRoot(parser, x));
  }
}

std::vector<std::string> ShuffledNames()
{
  std::vector<std::string> names;
  for (int i = 0; i < 300000; ++i) names.push_back("v" + std::to_string(i));
  std::shuffle(names.begin(), names.end(), std::mt19937(5));
  return names;
}

void ManyDefinitionsOurs(benchmark::State& state)
{
  const std::vector<std::string> names = ShuffledNames();
  for (auto _ : state) {
    vt::TSymbolTable table;
    for (const std::string& name : names) table.Define(name, std::make_shared<vt::TSymbolValue>(1));
    benchmark::DoNotOptimize(table.Count());
  }
}

void ManyDefinitionsReference(benchmark::State& state)
{
  const std::vector<std::string> names = ShuffledNames();
  std::vector<double> values(names.size(), 1);
  for (auto _ : state) {
    mu::Parser parser;
    for (size_t i = 0; i < names.size(); ++i) parser.DefineVar(names[i], &values[i]);
    benchmark::DoNotOptimize(parser.GetVar().size());
  }
}

BENCHMARK(FreshStringsOurs)->Name("FreshStrings/ours");
BENCHMARK(FreshStringsReference)->Name("FreshStrings/reference");
BENCHMARK(SolverRunOurs)->Name("SolverRun/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(SolverRunReference)->Name("SolverRun/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(ManyDefinitionsOurs)->Name("ManyDefinitions/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ManyDefinitionsReference)->Name("ManyDefinitions/reference")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintPairRatios("muparser time / our time (above 1: ours is faster)", 14);
  benchmark::Shutdown();
}
