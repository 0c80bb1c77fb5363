package android.os;

import com.storelayer.desktop.MessageLoop;

/**
 * Desktop stand-in for a thread's message loop. As on Android, a thread has a looper only after
 * prepare() (myLooper() is null before), and the process has one main looper: the UI thread of
 * every activity. Here the main looper's thread, "android-ui", starts on first use and runs
 * until the process ends. The queue itself, and the desktop's additions to it, are in
 * com.storelayer.desktop.MessageLoop.
 */
public final class Looper {
    private static final ThreadLocal<Looper> THREAD_LOOPER = new ThreadLocal<>();
    private static Looper main;

    private final MessageLoop loop;

    private Looper(MessageLoop loop) {
        this.loop = loop;
    }

    /** Gives the calling thread its looper; a second call on the same thread throws. */
    public static void prepare() {
        if (THREAD_LOOPER.get() != null) {
            throw new RuntimeException("Only one Looper may be created per thread");
        }
        THREAD_LOOPER.set(new Looper(MessageLoop.createForCurrentThread()));
    }

    /** The calling thread's looper, or null when it has not called prepare(). */
    public static Looper myLooper() {
        return THREAD_LOOPER.get();
    }

    /** The main looper; its thread is started on the first call. */
    public static synchronized Looper getMainLooper() {
        if (main == null) {
            final Object ready = new Object();
            final Looper[] created = new Looper[1];
            Thread thread = new Thread(() -> {
                prepare();
                synchronized (ready) {
                    created[0] = myLooper();
                    ready.notifyAll();
                }
                loop();
            }, MessageLoop.MAIN_THREAD_NAME);
            thread.setDaemon(true);
            thread.start();
            synchronized (ready) {
                while (created[0] == null) {
                    try {
                        ready.wait();
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                        throw new IllegalStateException("interrupted starting the main looper", e);
                    }
                }
            }
            main = created[0];
        }
        return main;
    }

    /** Runs the calling thread's queue until quit. */
    public static void loop() {
        Looper looper = myLooper();
        if (looper == null) {
            throw new RuntimeException("No Looper; Looper.prepare() wasn't called on this thread.");
        }
        looper.loop.run();
    }

    public Thread getThread() {
        return loop.thread();
    }

    public boolean isCurrentThread() {
        return Thread.currentThread() == loop.thread();
    }

    /** Stops the loop once the queue is empty; the main looper cannot quit. */
    public void quitSafely() {
        if (this == main) {
            throw new IllegalStateException("Main thread not allowed to quit.");
        }
        loop.quit();
    }

    boolean enqueue(Runnable action) {
        return loop.enqueue(action);
    }
}
