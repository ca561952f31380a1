// The front end of vantrel-convert: argument dispatch, help, and the error contract. On any failure it
// writes one line "vantrel-convert: FILE: MESSAGE" (or "vantrel-convert: MESSAGE" for a wrong command line)
// to err and returns 1; the commands write to out only what they produced once their input has been read.
// The options --max-picture-mpx and --max-document-mb set the input limits (InputLimits.h) for the run.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vt {

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace vt
