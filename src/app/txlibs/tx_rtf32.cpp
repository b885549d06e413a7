// The rich-text control's RTF filter library. Its presence is what start-up
// checks; it names the format it filters.
extern "C" __attribute__((visibility("default"))) const char* FilterFormat() {
    return "RTF";
}
