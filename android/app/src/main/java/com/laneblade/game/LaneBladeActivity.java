package com.laneblade.game;

import org.libsdl.app.SDLActivity;

// The game's activity: SDL's, loading SDL and the game (libmain.so, built from the
// same CMake sources as the desktop runner).
public class LaneBladeActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
