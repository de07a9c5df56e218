// Only the window tests' precompiled header is built from this target; it compiles no code of its own.
