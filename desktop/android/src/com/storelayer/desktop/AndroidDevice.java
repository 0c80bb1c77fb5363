package com.storelayer.desktop;

import android.app.Activity;
import android.os.Build;
import android.os.Looper;
import com.storelayer.host.HostActivity;
import java.lang.reflect.Method;

/** Settings of the simulated device that tests change, and their reset between tests. */
public final class AndroidDevice {
    private static String runOnUiThreadFailure;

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

    /** Waits until the UI thread, which all activities share, has nothing left to run. */
    public static void waitIdle() throws InterruptedException {
        Looper.getMainLooper().waitIdle();
    }

    public static void setCurrentActivity(Activity activity) {
        HostActivity.currentActivity = activity;
    }

    /**
     * The system's side of the lifecycle: the current activity is paused (the player switched
     * away) or resumed, its onPause / onResume running on the UI thread as Android runs them.
     * Android keeps these steps from apps; so does the stand-in, reached here the way the
     * system reaches them.
     */
    public static void pauseActivity() throws ReflectiveOperationException {
        lifecycle("performPause");
    }

    public static void resumeActivity() throws ReflectiveOperationException {
        lifecycle("performResume");
    }

    private static void lifecycle(String step) throws ReflectiveOperationException {
        Activity activity = HostActivity.currentActivity;
        if (activity == null) {
            throw new IllegalStateException("no current activity for " + step);
        }
        Method method = Activity.class.getDeclaredMethod(step);
        method.setAccessible(true);
        method.invoke(activity);
    }

    /**
     * The next runOnUiThread of any activity throws an IllegalStateException with `message`
     * instead of posting, for tests of a failing post (a phone's runOnUiThread hardly fails).
     */
    public static synchronized void failNextRunOnUiThread(String message) {
        runOnUiThreadFailure = message;
    }

    /** Called by runOnUiThread: throws the failure set by failNextRunOnUiThread, once. */
    public static void takeRunOnUiThreadFailure() {
        String message;
        synchronized (AndroidDevice.class) {
            message = runOnUiThreadFailure;
            runOnUiThreadFailure = null;
        }
        if (message != null) {
            throw new IllegalStateException(message);
        }
    }

    /**
     * Back to the default device: the current activity finished and cleared, what was posted to
     * the UI thread run, the default SDK level, nothing recorded.
     */
    public static void reset() throws InterruptedException {
        Activity current = HostActivity.currentActivity;
        HostActivity.currentActivity = null;
        if (current != null) {
            current.finish();
        }
        if (!Looper.getMainLooper().isCurrentThread()) {
            Looper.getMainLooper().waitIdle();
        }
        synchronized (AndroidDevice.class) {
            runOnUiThreadFailure = null;
        }
        Build.VERSION.SDK_INT = Build.VERSION.DEFAULT_SDK_INT;
        AndroidRecorder.clear();
    }
}
