// TStreamDevice: one of our streams as a Qt output device, so that Qt's writers (the PDF writer) write
// straight into the file being saved instead of into memory.
//
// Qt's writers carry on when a write fails and cannot pass an exception on, so the device keeps the first
// failure (the stream's error, or memory running out), refuses every later write, and Rethrow hands the
// failure to the caller once the writer is done.
#pragma once

#include <QIODevice>

#include <exception>

namespace vt {

class TBaseStream;

class TStreamDevice : public QIODevice {
public:
  // Opens the device for writing to out, which must outlive it.
  explicit TStreamDevice(TBaseStream& out);

  bool isSequential() const override { return true; }
  // Raises the first failure of writing, if there was one.
  void Rethrow() const;

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

private:
  TBaseStream& out_;
  std::exception_ptr failure_;
};

} // namespace vt
