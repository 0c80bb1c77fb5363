package com.storelayer.host;

import android.app.Activity;

/**
 * Desktop stand-in for the host's player class: it holds the current activity in a static
 * field, where the toolkit reads it (the default of the build settings HOST_PLAYER_CLASS and
 * HOST_PLAYER_ACTIVITY_FIELD).
 */
public final class HostActivity {
    public static volatile Activity currentActivity;

    private HostActivity() {}
}
