package com.storelayer.desktop;

import android.app.Activity;
import android.os.Looper;
import com.storelayer.host.HostActivity;
import java.lang.reflect.Method;

/**
 * Settings of the simulated device that tests change, and their reset between tests. The SDK
 * level, Build.VERSION.SDK_INT, is final as on Android: it starts from the system property
 * SDK_INT_PROPERTY (default DEFAULT_SDK_INT), and the native side (AndroidDevice.cpp) changes
 * it for a test through JNI, which the layer reads it through too.
 */
public final class AndroidDevice {
    public static final String SDK_INT_PROPERTY = "com.storelayer.desktop.sdkInt";
    public static final int DEFAULT_SDK_INT = 33;

    private static String runOnUiThreadFailure;

    private AndroidDevice() {}

    /** Build.VERSION.SDK_INT as the device starts: the property's value, else the default. */
    public static int initialSdkInt() {
        return Integer.getInteger(SDK_INT_PROPERTY, DEFAULT_SDK_INT);
    }

    /** A new activity of the default package, made the player's current activity. */
    public static Activity startActivity() {
        Activity activity = new Activity();
        HostActivity.currentActivity = activity;
        return activity;
    }

    /** A new activity of that package, installed with that version name; not made current. */
    public static Activity newActivity(String packageName, String versionName) {
        DesktopContext.setNextActivityBase(new DesktopContext(packageName, versionName));
        try {
            return new Activity();
        } finally {
            DesktopContext.setNextActivityBase(null);
        }
    }

    /** Waits until the UI thread, which all activities share, has nothing left to run. */
    public static void waitIdle() throws InterruptedException {
        MessageLoop.forThread(Looper.getMainLooper().getThread()).waitIdle();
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
     * the UI thread run, nothing recorded. (The native side restores the SDK level.)
     */
    public static void reset() throws InterruptedException {
        Activity current = HostActivity.currentActivity;
        HostActivity.currentActivity = null;
        if (current != null) {
            current.finish();
        }
        if (!Looper.getMainLooper().isCurrentThread()) {
            waitIdle();
        }
        synchronized (AndroidDevice.class) {
            runOnUiThreadFailure = null;
        }
        AndroidRecorder.clear();
    }
}
