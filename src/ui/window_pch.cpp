// Only the window libraries' precompiled header is built from this target; it compiles no code of its own.
