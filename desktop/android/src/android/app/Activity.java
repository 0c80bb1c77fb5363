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

    /** Marks the activity as finishing; the UI thread and what is posted to it go on. */
    public void finish() {
        finishing = true;
    }

    public boolean isFinishing() {
        return finishing;
    }
}
