package android.app;

import android.content.Context;
import android.content.pm.PackageManager;
import com.storelayer.desktop.AndroidRecorder;
import java.util.ArrayDeque;

/**
 * Desktop stand-in for an activity with its own UI thread. runOnUiThread runs the action at
 * once when called on the UI thread and queues it otherwise; queued actions run in posting
 * order. waitIdle lets the host's frame loop wait until everything posted so far has run.
 */
public class Activity extends Context {
    public static final String UI_THREAD_NAME = "android-ui";
    public static final String DEFAULT_PACKAGE_NAME = "com.storelayer.game";
    public static final String DEFAULT_VERSION_NAME = "1.0.0";

    private final Application application;
    private final PackageManager packageManager;
    private final Object lock = new Object();
    private final ArrayDeque<Runnable> queue = new ArrayDeque<>();
    private final Thread uiThread;
    private boolean busy;
    private boolean finished;

    public Activity() {
        this(DEFAULT_PACKAGE_NAME, DEFAULT_VERSION_NAME);
    }

    public Activity(String packageName, String versionName) {
        packageManager = new PackageManager();
        packageManager.installPackage(packageName, versionName);
        application = new Application(packageName, packageManager);
        uiThread = new Thread(this::loop, UI_THREAD_NAME);
        uiThread.setDaemon(true);
        uiThread.start();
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

    public final void runOnUiThread(Runnable action) {
        if (action == null) {
            throw new NullPointerException("runOnUiThread: action is null");
        }
        if (Thread.currentThread() == uiThread) {
            AndroidRecorder.recordUiRun(UI_THREAD_NAME, true);
            action.run();
            return;
        }
        synchronized (lock) {
            if (finished) {
                throw new IllegalStateException("runOnUiThread: the activity is finished");
            }
            queue.addLast(action);
            lock.notifyAll();
        }
    }

    public final boolean isUiThread() {
        return Thread.currentThread() == uiThread;
    }

    /** Blocks until the queue is empty and no queued action is running. */
    public final void waitIdle() throws InterruptedException {
        if (isUiThread()) {
            throw new IllegalStateException("waitIdle called on the UI thread");
        }
        synchronized (lock) {
            while (busy || !queue.isEmpty()) {
                lock.wait();
            }
        }
    }

    /** Runs what is queued, then stops the UI thread. Later posts are refused. */
    public void finish() throws InterruptedException {
        synchronized (lock) {
            finished = true;
            lock.notifyAll();
        }
        if (!isUiThread()) {
            uiThread.join();
        }
    }

    private void loop() {
        while (true) {
            Runnable next;
            synchronized (lock) {
                while (queue.isEmpty() && !finished) {
                    try {
                        lock.wait();
                    } catch (InterruptedException e) {
                        // The UI thread ends only through finish().
                    }
                }
                if (queue.isEmpty()) {
                    lock.notifyAll();
                    return;
                }
                next = queue.pollFirst();
                busy = true;
            }
            try {
                AndroidRecorder.recordUiRun(UI_THREAD_NAME, false);
                next.run();
            } catch (Throwable failure) {
                // On a phone this would end the app; here it is kept for the test to see.
                AndroidRecorder.recordUncaught(UI_THREAD_NAME, failure);
            } finally {
                synchronized (lock) {
                    busy = false;
                    lock.notifyAll();
                }
            }
        }
    }
}
