package com.storelayer.desktop;

import android.app.Activity;
import android.os.Build;
import com.storelayer.host.HostActivity;

/** Settings of the simulated device that tests change, and their reset between tests. */
public final class AndroidDevice {
    private AndroidDevice() {}

    public static void setSdkInt(int sdkInt) {
        Build.VERSION.SDK_INT = sdkInt;
    }

    /** A new activity of the default package, made the player's current activity. */
    public static Activity startActivity() {
        Activity activity = new Activity();
        HostActivity.currentActivity = activity;
        return activity;
    }

    /** Waits until the current activity's UI queue is idle; nothing to wait for without one. */
    public static void waitIdle() throws InterruptedException {
        Activity current = HostActivity.currentActivity;
        if (current != null) {
            current.waitIdle();
        }
    }

    public static void setCurrentActivity(Activity activity) {
        HostActivity.currentActivity = activity;
    }

    /**
     * Back to the default device: the current activity finished and cleared, the default SDK
     * level, nothing recorded.
     */
    public static void reset() throws InterruptedException {
        Activity current = HostActivity.currentActivity;
        HostActivity.currentActivity = null;
        if (current != null) {
            current.finish();
        }
        Build.VERSION.SDK_INT = Build.VERSION.DEFAULT_SDK_INT;
        AndroidRecorder.clear();
    }
}
