package android.app;

import android.os.Handler;
import android.os.Looper;
import android.view.ContextThemeWrapper;
import com.storelayer.desktop.AndroidDevice;
import com.storelayer.desktop.AndroidRecorder;
import com.storelayer.desktop.DesktopContext;
import com.storelayer.desktop.MessageLoop;

/**
 * Desktop stand-in for an activity. As on Android, every activity shares the process's one UI
 * thread (the main looper's): runOnUiThread runs the action at once when called there and
 * queues it otherwise, in posting order, also after finish(), which only marks the activity as
 * finishing. Its base context is the desktop's default package (DesktopContext); the desktop
 * host waits for the UI thread through com.storelayer.desktop.AndroidDevice.
 */
public class Activity extends ContextThemeWrapper {
    private final Handler handler = new Handler(Looper.getMainLooper());
    private volatile boolean finishing;
    private boolean superCalled;

    public Activity() {
        attachBaseContext(DesktopContext.forNewActivity());
    }

    public final void runOnUiThread(final Runnable action) {
        if (action == null) {
            throw new NullPointerException("runOnUiThread: action is null");
        }
        AndroidDevice.takeRunOnUiThreadFailure();
        if (handler.getLooper().isCurrentThread()) {
            AndroidRecorder.recordUiRun(MessageLoop.MAIN_THREAD_NAME, true);
            action.run();
            return;
        }
        handler.post(() -> {
            AndroidRecorder.recordUiRun(MessageLoop.MAIN_THREAD_NAME, false);
            action.run();
        });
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
