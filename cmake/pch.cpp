// Carries the precompiled header the other targets reuse.
