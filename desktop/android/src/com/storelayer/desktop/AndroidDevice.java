package com.storelayer.desktop;

import android.os.Build;
import com.unity3d.player.UnityPlayer;

/** Settings of the simulated device that tests change, and their reset between tests. */
public final class AndroidDevice {
    private AndroidDevice() {}

    public static void setSdkInt(int sdkInt) {
        Build.VERSION.SDK_INT = sdkInt;
    }

    /** Back to the default device: default SDK level, no current activity, nothing recorded. */
    public static void reset() {
        Build.VERSION.SDK_INT = Build.VERSION.DEFAULT_SDK_INT;
        UnityPlayer.currentActivity = null;
        AndroidRecorder.clear();
    }
}
