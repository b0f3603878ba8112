// Linked into the programs of the sanitizer build only. System libraries that load others
// at run time (the GL loader its driver, SDL its EGL) unload them when they shut down; a
// leak inside an unloaded library is reported as "<unknown module>" and no suppression can
// name it. With unloading turned into a no-op, every leak names the library it is in, and
// lsan.supp lists those of system libraries by name.
extern "C" int dlclose(void*) {
    return 0;
}
