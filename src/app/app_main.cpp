#include "engine/channel/app_entry_c_api.h"

extern "C" TANDIQ_EXPORT void TandiqAppMain(int /*argc*/, char** /*argv*/,
                                            TandiqPluginRegistrarRef /*registrar*/) {}
