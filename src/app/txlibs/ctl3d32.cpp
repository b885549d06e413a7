// The 3-D controls library: registration of the application, undone at exit.
#include <atomic>

namespace {
std::atomic<int> registrations{0};
}

extern "C" __attribute__((visibility("default"))) int Ctl3dRegister(void*) {
    return ++registrations;
}
extern "C" __attribute__((visibility("default"))) int Ctl3dUnregister(void*) {
    if (registrations > 0)
        --registrations;
    return 1;
}
