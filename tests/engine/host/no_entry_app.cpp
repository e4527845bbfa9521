// A library that loads but has no application entry function.
extern "C" int tandiqNotTheEntry() {
    return 0;
}
