// Answers another version than the pinned one, as a later release would.
extern "C" __attribute__((visibility("default"))) const char* SherpaOnnxGetVersionStr() {
    return "2.0.3";
}
