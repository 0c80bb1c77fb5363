package android.app;

import android.content.Context;
import android.content.pm.PackageManager;
import android.os.Handler;
import android.os.Looper;
import com.storelayer.desktop.AndroidDevice;
import com.storelayer.desktop.AndroidRecorder;

/**
 * Desktop stand-in for an activity. As on Android, every activity shares the process's one UI
 * thread (the main looper's, "android-ui"): runOnUiThread runs the action at once when called
 * there and queues it otherwise, in posting order, also after finish(), which only marks the
 * activity as finishing. waitIdle lets the host's frame loop wait until everything posted to
 * the UI thread so far has run.
 */
public class Activity extends Context {
    public static final String UI_THREAD_NAME = Looper.MAIN_THREAD_NAME;
    public static final String DEFAULT_PACKAGE_NAME = "com.storelayer.game";
    public static final String DEFAULT_VERSION_NAME = "1.0.0";

    private final Application application;
    private final PackageManager packageManager;
    private final Handler handler = new Handler(Looper.getMainLooper());
    private volatile boolean finishing;
    private boolean superCalled;

    public Activity() {
        this(DEFAULT_PACKAGE_NAME, DEFAULT_VERSION_NAME);
    }

    public Activity(String packageName, String versionName) {
        packageManager = new PackageManager();
        packageManager.installPackage(packageName, versionName);
        application = new Application(packageName, packageManager);
    }

    @Override
    public Context getApplicationContext() {
        return application;
    }

    @Override
    public PackageManager getPackageManager() {
        return packageManager;
    }

    @Override
    public String getPackageName() {
        return application.getPackageName();
    }

    public final void runOnUiThread(final Runnable action) {
        if (action == null) {
            throw new NullPointerException("runOnUiThread: action is null");
        }
        AndroidDevice.takeRunOnUiThreadFailure();
        if (isUiThread()) {
            AndroidRecorder.recordUiRun(UI_THREAD_NAME, true);
            action.run();
            return;
        }
        handler.post(() -> {
            AndroidRecorder.recordUiRun(UI_THREAD_NAME, false);
            action.run();
        });
    }

    public final boolean isUiThread() {
        return handler.getLooper().isCurrentThread();
    }

    /** Blocks until the UI thread's queue is empty and no queued action is running. */
    public final void waitIdle() throws InterruptedException {
        if (isUiThread()) {
            throw new IllegalStateException("waitIdle called on the UI thread");
        }
        handler.getLooper().waitIdle();
    }

    /**
     * Called when the activity leaves the foreground (the player switched away). As on Android,
     * a subclass that overrides it must call through to this one.
     */
    protected void onPause() {
        superCalled = true;
    }

    /** Called when the activity is in the foreground again, after onPause. */
    protected void onResume() {
        superCalled = true;
    }

    /*
     * The system's side of the lifecycle, as Android's activity thread drives it: the callback
     * runs on the UI thread, after what was posted there before it, and one that did not call
     * through to super fails the UI thread there (a phone's SuperNotCalledException). Not
     * public: apps do not pause their own activity; the desktop device (AndroidDevice) drives
     * them as the system does.
     */
    final void performPause() {
        handler.post(() -> lifecycle("onPause", this::onPause));
    }

    final void performResume() {
        handler.post(() -> lifecycle("onResume", this::onResume));
    }

    private void lifecycle(String name, Runnable callback) {
        superCalled = false;
        callback.run();
        if (!superCalled) {
            throw new IllegalStateException(
                    "Activity " + getClass().getName() + " did not call through to super." + name + "()");
        }
    }

    /** Marks the activity as finishing; the UI thread and what is posted to it go on. */
    public void finish() {
        finishing = true;
    }

    public boolean isFinishing() {
        return finishing;
    }
}
