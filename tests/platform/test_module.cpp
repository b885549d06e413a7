// A module the library tests load by name from the program folder.
extern "C" __attribute__((visibility("default"))) int LarkTestModuleAnswer(int x) {
    return x * 2 + 1;
}
