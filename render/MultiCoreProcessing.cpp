#include "render/MultiCoreProcessing.h"

#include "foundation/Errors.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vt {

std::atomic<bool> MultiCoreEnabled{true};

void TMultiCoreProcess::RecordFailure()
{
  try {
    throw;
  } catch (const EAbort&) {
    // An abort never hides an error: it only moves a clean job to "aborted".
    int32_t expected = mcpNoFailure;
    Status.compare_exchange_strong(expected, mcpAborted);
    return;
  } catch (...) {
    // Exactly one band moves Status to "error recorded" (nothing ever moves it back), and only that band
    // writes the message, so the first error wins without a lock. Starting from "aborted" counts too:
    // an error after an abort must not leave the message empty.
    int32_t seen = Status.load();
    while (seen != mcpErrorRecorded) {
      if (Status.compare_exchange_weak(seen, mcpErrorRecorded)) {
        try {
          throw;
        } catch (const Exception& e) {
          ErrorMessage = e.what();
        } catch (const std::exception& e) {
          ErrorMessage = e.what();
          foreignError_ = std::current_exception();
        } catch (...) {
          ErrorMessage = "Unknown exception";
          foreignError_ = std::current_exception();
        }
        return;
      }
    }
  }
}

void TMultiCoreProcess::RaiseRecordedFailure() const
{
  if (Status == mcpErrorRecorded) {
    if (foreignError_) std::rethrow_exception(foreignError_);
    throw Exception(ErrorMessage);
  }
  throw EAbort();
}

TMultiCoreProcessThread::TMultiCoreProcessThread(TMultiCoreProcess& process, const TBand& band)
  : process_(process), band_(band), thread_(&TMultiCoreProcessThread::Execute, this)
{
}

TMultiCoreProcessThread::~TMultiCoreProcessThread()
{
  thread_.join();
}

void TMultiCoreProcessThread::Execute()
{
  // Floating-point traps stay masked here as everywhere in the program: an unmasked trap would end the
  // process instead of raising an exception.
  try {
    process_.ProcessBand(this, band_);
  } catch (...) {
    process_.RecordFailure();
  }
}

int ProcessorCount()
{
  return std::max(1u, std::thread::hardware_concurrency());
}

int ThreadCount(int perProcessor, int maximum)
{
  if (!MultiCoreEnabled) return 1;
  return ThreadCountFor(ProcessorCount(), perProcessor, maximum);
}

int ThreadCountFor(int processors, int perProcessor, int maximum)
{
  if (processors < 2) return processors;
  return std::min(perProcessor * processors, maximum);
}

void RunBands(TMultiCoreProcess& process, int32_t first, int32_t last, int32_t threads, int32_t minRows)
{
  if (last < first) return;
  if (threads <= 0) threads = ThreadCount(1, 16);
  // In 64 bits: first..last may span the whole int32 range.
  const int64_t count = int64_t(last) - first + 1;
  const int64_t rows = std::max<int64_t>({minRows, count / threads, 1});
  const int64_t bands = std::max<int64_t>(1, count / rows);

  auto bandAt = [&](int64_t i) {
    const int64_t bandLast = i == bands - 1 ? last : first + rows * (i + 1) - 1;
    return TBand{static_cast<int32_t>(first + rows * i), static_cast<int32_t>(bandLast), static_cast<int32_t>(i)};
  };

  process.Status = mcpNoFailure;
  process.ErrorMessage.clear();
  process.foreignError_ = nullptr;
  {
    // Destroying the list joins every worker, also when band 0 or a thread start fails.
    std::vector<std::unique_ptr<TMultiCoreProcessThread>> workers;
    workers.reserve(bands - 1);
    try {
      for (int64_t i = 1; i < bands; ++i) workers.push_back(std::make_unique<TMultiCoreProcessThread>(process, bandAt(i)));
      process.ProcessBand(nullptr, bandAt(0));
    } catch (...) {
      process.Status = mcpErrorRecorded;
      throw;
    }
  }
  if (process.Status != mcpNoFailure) process.RaiseRecordedFailure();
}

} // namespace vt
