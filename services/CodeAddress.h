// Code addresses described by the program's own symbols: the module (executable or shared library) that
// holds the address with the offset into it, and the nearest exported routine. Routines of the executable
// itself have names only when it exports its symbols (ENABLE_EXPORTS, that is -rdynamic); otherwise the
// module offset still locates the address with the build's own tools.
#pragma once

#include <string>
#include <vector>

namespace vt {

// The readable form of a mangled C++ name; the name itself when it is not one.
std::string DemangledName(const char* name);

// "00005632a1b2c3d4, Vantrel+0x1b2c3d4, vt::TMainWindow::SaveActionExecute()+0x2a": the address in 16
// hexadecimal digits, then what is known of it.
std::string DescribeCodeAddress(const void* address);

// The return addresses of the calling thread's stack, innermost first, without the innermost `skip`
// frames (this function's own frame is never included).
std::vector<void*> CaptureStackTrace(int skip, int maxFrames = 18);

} // namespace vt
