package android.os;

import com.storelayer.desktop.AndroidRecorder;
import java.util.ArrayDeque;

/**
 * Desktop stand-in for a thread's message loop. As on Android, a thread has a looper only after
 * prepare() (myLooper() is null before), and the process has one main looper: the UI thread of
 * every activity. Here the main looper's thread, "android-ui", starts on first use and runs
 * until the process ends.
 *
 * Desktop additions for the host's frame loop and tests: waitIdle() and the record of failures
 * that escape a posted action (a phone would crash; here the loop goes on).
 */
public final class Looper {
    public static final String MAIN_THREAD_NAME = "android-ui";

    private static final ThreadLocal<Looper> THREAD_LOOPER = new ThreadLocal<>();
    private static Looper main;

    private final Thread thread;
    private final Object lock = new Object();
    private final ArrayDeque<Runnable> queue = new ArrayDeque<>();
    private boolean busy;
    private boolean quitting;

    private Looper(Thread thread) {
        this.thread = thread;
    }

    /** Gives the calling thread its looper; a second call on the same thread throws. */
    public static void prepare() {
        if (THREAD_LOOPER.get() != null) {
            throw new RuntimeException("Only one Looper may be created per thread");
        }
        THREAD_LOOPER.set(new Looper(Thread.currentThread()));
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
            }, MAIN_THREAD_NAME);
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

    /** Runs the calling thread's queue until quit(). */
    public static void loop() {
        Looper looper = myLooper();
        if (looper == null) {
            throw new RuntimeException("No Looper; Looper.prepare() wasn't called on this thread.");
        }
        looper.run();
    }

    public Thread getThread() {
        return thread;
    }

    public boolean isCurrentThread() {
        return Thread.currentThread() == thread;
    }

    /** Stops the loop once the queue is empty; the main looper cannot quit. */
    public void quitSafely() {
        if (this == main) {
            throw new IllegalStateException("Main thread not allowed to quit.");
        }
        synchronized (lock) {
            quitting = true;
            lock.notifyAll();
        }
    }

    /** Desktop addition: blocks until the queue is empty and no posted action runs. */
    public void waitIdle() throws InterruptedException {
        if (isCurrentThread()) {
            throw new IllegalStateException("waitIdle called on the looper's own thread");
        }
        synchronized (lock) {
            while (busy || !queue.isEmpty()) {
                lock.wait();
            }
        }
    }

    /** Queues an action; false once the looper is quitting, as Android's Handler.post says. */
    boolean enqueue(Runnable action) {
        synchronized (lock) {
            if (quitting) return false;
            queue.addLast(action);
            lock.notifyAll();
            return true;
        }
    }

    private void run() {
        while (true) {
            Runnable next;
            synchronized (lock) {
                while (queue.isEmpty() && !quitting) {
                    try {
                        lock.wait();
                    } catch (InterruptedException e) {
                        // A loop ends only through quitSafely().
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
                next.run();
            } catch (Throwable failure) {
                AndroidRecorder.recordUncaught(thread.getName(), failure);
            } finally {
                synchronized (lock) {
                    busy = false;
                    lock.notifyAll();
                }
            }
        }
    }
}
