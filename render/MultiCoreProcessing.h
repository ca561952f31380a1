// Splitting a job over rows into bands that run on several threads at once.
//
// RunBands cuts the rows First..Last into at most Threads bands of at least MinRows rows each (the last band
// takes the remainder), starts one worker thread for every band but the first, runs the first band on the
// calling thread and waits for all of them. Each band writes only its own rows and reads shared input, so
// the jobs need no locks; the only shared mutable state is the job's failure record.
//
// Failures: the first band that fails records its message (the first error wins) and, after every band
// has ended, the caller receives a plain Exception with that message. An exception that is not one of
// the program's own (std::bad_alloc, say) is raised again as itself. A band that raises EAbort marks the
// job aborted, which becomes a silent EAbort for the caller unless an error was recorded. An exception
// of the first band, which runs on the calling thread, passes on as it is once the workers have ended.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>

namespace vt {

struct TBand {
  int32_t First; // first row
  int32_t Last;  // last row, inclusive
  int32_t Index; // position in the list of bands
};

class TMultiCoreProcessThread;

// The values of TMultiCoreProcess::Status.
enum : int32_t {
  mcpNoFailure = 0,
  mcpErrorRecorded = 1,
  mcpAborted = 2,
};

// The base of every job split by rows.
class TMultiCoreProcess {
public:
  virtual ~TMultiCoreProcess() = default;

  // Processes the rows of band; thread is the worker running it, or null on the calling thread.
  // Called concurrently for different bands.
  virtual void ProcessBand(TMultiCoreProcessThread* thread, const TBand& band) = 0;

  // mcpNoFailure, mcpErrorRecorded or mcpAborted; bands may read it to stop early.
  std::atomic<int32_t> Status{mcpNoFailure};
  // The message of the first recorded error; written only by the band that recorded it.
  std::string ErrorMessage;

private:
  friend class TMultiCoreProcessThread;
  friend void RunBands(TMultiCoreProcess&, int32_t, int32_t, int32_t, int32_t);

  // Records the exception being handled; called inside a catch block of a worker.
  void RecordFailure();
  [[noreturn]] void RaiseRecordedFailure() const;

  // The first error when it was not one of the program's exceptions, raised again as it was.
  std::exception_ptr foreignError_;
};

// A worker thread running one band of a job; it starts at construction and is joined at destruction.
class TMultiCoreProcessThread {
public:
  TMultiCoreProcessThread(TMultiCoreProcess& process, const TBand& band);
  ~TMultiCoreProcessThread();
  TMultiCoreProcessThread(const TMultiCoreProcessThread&) = delete;
  TMultiCoreProcessThread& operator=(const TMultiCoreProcessThread&) = delete;

  TMultiCoreProcess& Process() const { return process_; }
  const TBand& Band() const { return band_; }

private:
  void Execute();

  TMultiCoreProcess& process_;
  const TBand band_;
  std::thread thread_; // last, so that the thread starts with the fields above in place
};

// Whether RunBands may use more than the calling thread. On by default; a host that wants every job on its
// own thread switches it off.
extern std::atomic<bool> MultiCoreEnabled;

// Runs process over the rows first..last. threads 0 (or below) means ThreadCount(1, 16).
void RunBands(TMultiCoreProcess& process, int32_t first, int32_t last, int32_t threads, int32_t minRows);

// ThreadCountFor(ProcessorCount(), ...); 1 when MultiCoreEnabled is off.
int ThreadCount(int perProcessor, int maximum);
// perProcessor threads for every one of processors, at most maximum; the processor count itself when there
// are fewer than two.
int ThreadCountFor(int processors, int perProcessor, int maximum);
// The number of processors the operating system reports (at least 1).
int ProcessorCount();

} // namespace vt
