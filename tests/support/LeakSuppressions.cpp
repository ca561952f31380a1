// The font matcher keeps a few allocations of its configuration until the process ends, and so does the
// D-Bus library that Qt's X11 backend loads; the leak checker is told so here. Test programs that draw
// text or open windows on a display link this file.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}

// Expected, suppressed allocations are not worth a summary on standard error after every run.
extern "C" const char* __lsan_default_options()
{
  return "print_suppressions=0";
}
