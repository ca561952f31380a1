// Splitting rows into bands on threads, and how failures in the bands reach the caller.
#include "foundation/Errors.h"
#include "render/MultiCoreProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace vt {
namespace {

// Records every band it is given and the thread that ran it; onBand may fail a band.
class TRecordingProcess : public TMultiCoreProcess {
public:
  // Runs on the thread that has the band, possibly alongside other bands, so a handler that shares
  // data needs atomics. Left empty, a band simply succeeds.
  std::function<void(const TBand&)> onBand;

  // The band is recorded before onBand gets a chance to throw, so a failing band still counts in
  // bands.
  void ProcessBand(TMultiCoreProcessThread* thread, const TBand& band) override
  {
    {
      // Guards bands and callerRanBand, and is released before onBand runs. Were it held longer, a
      // handler waiting for another band's failure would keep that band from being recorded, and
      // both would hang.
      std::lock_guard lock(mutex_);
      bands.push_back(band);
      // A null thread marks the band that runs on the calling thread; a worker passes itself, and
      // its own Band() must agree with the argument.
      if (!thread)
        callerRanBand = band.Index;
      else
        EXPECT_EQ(thread->Band().Index, band.Index);
    }
    if (onBand) onBand(band);
  }

  // Bands are recorded in whatever order the threads get the lock, so comparisons go through this
  // sorted copy. It reads without the lock: call it only after RunBands has returned.
  std::vector<TBand> SortedBands() const
  {
    auto sorted = bands;
    std::sort(sorted.begin(), sorted.end(), [](const TBand& a, const TBand& b) { return a.Index < b.Index; });
    return sorted;
  }

  std::vector<TBand> bands;
  // Stays -1 as long as no band has come with a null thread.
  int callerRanBand = -1;

private:
  std::mutex mutex_;
};

// The expected bands fit a height of rows / threads, rounded down and raised to the minimum. 201
// rows on 4 threads give 50, raised to 64; 201 / 64 leaves three bands, the last with 73 rows.
// With 10 rows on 64 threads and a minimum of 0 the quotient is 0, and bands of one row are
// expected.
TEST(RunBands, SplitsRowsByThreadsAndMinimumHeight)
{
  struct Case {
    int32_t first, last, threads, minRows;
    std::vector<std::pair<int32_t, int32_t>> bands;
  };
  const Case cases[] = {
    {0, 255, 4, 64, {{0, 63}, {64, 127}, {128, 191}, {192, 255}}},
    {0, 99, 4, 64, {{0, 99}}},                        // too few rows for a second band
    {0, 299, 4, 64, {{0, 74}, {75, 149}, {150, 224}, {225, 299}}},
    {0, 200, 4, 64, {{0, 63}, {64, 127}, {128, 200}}}, // the last band takes the remainder
    {10, 19, 3, 1, {{10, 12}, {13, 15}, {16, 19}}},
    {5, 5, 16, 64, {{5, 5}}},
    {0, 9, 64, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
  };
  for (const Case& c : cases) {
    // A new process for each case, because bands only grows and would mix the runs.
    TRecordingProcess process;
    RunBands(process, c.first, c.last, c.threads, c.minRows);
    std::vector<std::pair<int32_t, int32_t>> got;
    const auto sorted = process.SortedBands();
    // Indices must count up from 0 without gaps or repeats, in the order of the rows.
    for (size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_EQ(sorted[i].Index, int32_t(i));
      got.emplace_back(sorted[i].First, sorted[i].Last);
    }
    EXPECT_EQ(got, c.bands) << c.first << ".." << c.last << " on " << c.threads;
    EXPECT_EQ(process.callerRanBand, 0);
    EXPECT_EQ(process.Status, mcpNoFailure);
  }
}

TEST(RunBands, DefaultThreadCountFollowsTheProcessors)
{
  // 256 rows in bands of at least 64: as many bands as threads allow, up to 4.
  TRecordingProcess process;
  // A thread count of 0 asks for the default. With two threads the 256 rows make two bands of 128;
  // from four threads on, the minimum height holds them at four.
  RunBands(process, 0, 255, 0, 64);
  EXPECT_EQ(process.bands.size(), size_t(std::min(ThreadCount(1, 16), 4)));

  EXPECT_GE(ProcessorCount(), 1);
  // The real processor count differs between machines, so the table below feeds ThreadCountFor
  // with fixed ones.
  EXPECT_EQ(ThreadCount(1, 16), ThreadCountFor(ProcessorCount(), 1, 16));
  struct Case { int processors, perProcessor, maximum, threads; };
  const Case cases[] = {
      {1, 1, 16, 1}, {1, 4, 16, 1},   // a single processor runs one thread, whatever the factor
      {2, 1, 16, 2}, {4, 1, 16, 4}, {16, 1, 16, 16}, {64, 1, 16, 16},
      {4, 2, 16, 8}, {4, 2, 3, 3}, {12, 2, 16, 16},
  };
  // The product is cut to the maximum: 12 processors with 2 each give 24, cut to 16.
  for (const Case& c : cases)
    EXPECT_EQ(ThreadCountFor(c.processors, c.perProcessor, c.maximum), c.threads)
        << c.processors << " processors, " << c.perProcessor << " each, at most " << c.maximum;

  // This switch is global. It is turned on again after the run so that later tests split their
  // rows.
  MultiCoreEnabled = false;
  EXPECT_EQ(ThreadCount(1, 16), 1);
  TRecordingProcess single;
  RunBands(single, 0, 255, 0, 64);
  MultiCoreEnabled = true;
  EXPECT_EQ(single.bands.size(), 1u);
}

TEST(RunBands, AnEmptyRangeRunsNothing)
{
  TRecordingProcess process;
  // Last is one less than first, which makes 9 - 10 + 1 = 0 rows; not even the caller's band may
  // run.
  RunBands(process, 10, 9, 4, 1);
  EXPECT_TRUE(process.bands.empty());
}

// Runs 8 bands of one row each, all at once, calling fail for every band.
void RunFailing(TRecordingProcess& process, std::function<void(const TBand&)> fail)
{
  // The handler stays set after the run, so a process used again keeps failing until onBand is
  // replaced or cleared.
  process.onBand = std::move(fail);
  // Eight rows on eight threads make the band index equal the row: band 0 is the caller's, 1 to 7
  // are the workers'.
  RunBands(process, 0, 7, 8, 1);
}

TEST(RunBands, AWorkerErrorReachesTheCallerAsAPlainException)
{
  TRecordingProcess process;
  try {
    RunFailing(process, [](const TBand& band) {
      if (band.Index == 3) throw ELinearBitmap("Unsupported pixel format");
    });
    FAIL() << "no exception";
  } catch (const ELinearBitmap&) {
    // This handler comes before the one for Exception, since the first matching handler wins and
    // the base class would hide a derived one.
    FAIL() << "the band's class must not leak through";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unsupported pixel format");
  }
  EXPECT_EQ(process.Status, mcpErrorRecorded);
  // A failure does not cancel the other bands.
  EXPECT_EQ(process.bands.size(), 8u) << "every band still ran";
}

TEST(RunBands, TheFirstErrorWins)
{
  // Band 2 fails at once; band 5 waits until band 2 has recorded its error, then fails too.
  TRecordingProcess process;
  // Set just before the throw, so it only shows that band 2 got that far; band 5 takes its order
  // from process.Status.
  std::atomic<bool> firstRecorded{false};
  EXPECT_THROW(
    {
      try {
        RunFailing(process, [&](const TBand& band) {
          if (band.Index == 2) {
            firstRecorded = true;
            throw Exception("first");
          }
          // Waiting here is possible because bands 2 and 5 have separate threads; on a shared one
          // the loop could block the band it waits for.
          if (band.Index == 5) {
            while (process.Status != mcpErrorRecorded) std::this_thread::yield();
            throw Exception("second");
          }
        });
      } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "first");
        // Thrown on so that EXPECT_THROW still sees the type after the message has been checked.
        throw;
      }
    },
    Exception);
  EXPECT_TRUE(firstRecorded);
}

TEST(RunBands, ForeignExceptionsReachTheCallerAsThemselves)
{
  TRecordingProcess process;
  EXPECT_THROW(RunFailing(process, [](const TBand& band) { if (band.Index == 6) throw std::bad_alloc(); }), std::bad_alloc);
  // Not even derived from std::exception.
  EXPECT_THROW(RunFailing(process, [](const TBand& band) { if (band.Index == 1) throw 42; }), int);
  // An int carries no text, so a fixed message stands in. The same process served both runs, and
  // this is the message of the second.
  EXPECT_EQ(process.ErrorMessage, "Unknown exception");
}

TEST(RunBands, AbortsAreSilentUnlessAnErrorWasRecorded)
{
  TRecordingProcess aborted;
  // Bands 1, 3, 5 and 7 abort, all of them on workers, while the caller's band 0 succeeds.
  EXPECT_THROW(RunFailing(aborted, [](const TBand& band) { if (band.Index % 2) throw EAbort(); }), EAbort);
  EXPECT_EQ(aborted.Status, mcpAborted);

  // An error after an abort still wins, with its message.
  TRecordingProcess both;
  try {
    RunFailing(both, [&](const TBand& band) {
      if (band.Index == 1) throw EAbort();
      // Band 4 holds back until the abort shows in Status, which fixes the order: abort first,
      // error second.
      if (band.Index == 4) {
        while (both.Status != mcpAborted) std::this_thread::yield();
        throw Exception("after the abort");
      }
    });
    FAIL() << "no exception";
  } catch (const EAbort&) {
    FAIL() << "the error was hidden by the abort";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "after the abort");
  }
}

TEST(RunBands, AnErrorOfTheCallersBandPassesOnAfterTheWorkersEnd)
{
  TRecordingProcess process;
  std::atomic<int> finished{0};
  // Unlike a worker's error, one from band 0 keeps its class on the way out.
  EXPECT_THROW(RunFailing(process,
                          [&](const TBand& band) {
                            if (band.Index == 0) throw ELinearBitmap("own band");
                            // The delay keeps the seven workers busy while band 0 fails, so an
                            // early return would leave finished below 7.
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                            ++finished;
                          }),
               ELinearBitmap);
  EXPECT_EQ(finished, 7) << "RunBands returned before its workers ended";
  EXPECT_EQ(process.Status, mcpErrorRecorded);
}

TEST(RunBands, AJobCanRunAgainAfterAFailure)
{
  TRecordingProcess process;
  EXPECT_THROW(RunFailing(process, [](const TBand& band) { if (band.Index == 3) throw std::bad_alloc(); }), std::bad_alloc);
  // Without this the second run would fail in band 3 again.
  process.onBand = nullptr;
  EXPECT_NO_THROW(RunBands(process, 0, 7, 8, 1));
  // Status and message still hold the failure after the first run; the next run must clear both.
  EXPECT_EQ(process.Status, mcpNoFailure);
  EXPECT_TRUE(process.ErrorMessage.empty());
}

} // namespace
} // namespace vt
