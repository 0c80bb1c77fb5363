package com.storelayer.desktop;

import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.Map;

/**
 * The queue and loop behind a thread's android.os.Looper stand-in, with what the desktop host
 * and tests need beyond Android's surface: waiting until the UI thread is idle, and the record
 * of failures that escape a posted action (a phone would crash; here the loop goes on).
 */
public final class MessageLoop {
    /** The name of the main looper's thread, the UI thread every activity shares. */
    public static final String MAIN_THREAD_NAME = "android-ui";

    private static final Map<Thread, MessageLoop> LOOPS = new HashMap<>();

    private final Thread thread;
    private final Object lock = new Object();
    private final ArrayDeque<Runnable> queue = new ArrayDeque<>();
    private boolean busy;
    private boolean quitting;

    private MessageLoop(Thread thread) {
        this.thread = thread;
    }

    /** The loop of the calling thread, made on its first call there (Looper.prepare). */
    public static MessageLoop createForCurrentThread() {
        MessageLoop loop = new MessageLoop(Thread.currentThread());
        synchronized (LOOPS) {
            LOOPS.put(loop.thread, loop);
        }
        return loop;
    }

    /** The loop of the thread named MAIN_THREAD_NAME that android.os.Looper started. */
    public static MessageLoop forThread(Thread thread) {
        synchronized (LOOPS) {
            MessageLoop loop = LOOPS.get(thread);
            if (loop == null) {
                throw new IllegalStateException("thread " + thread.getName() + " has no looper");
            }
            return loop;
        }
    }

    public Thread thread() {
        return thread;
    }

    /** Blocks until the queue is empty and no posted action runs. Not on the loop's thread. */
    public void waitIdle() throws InterruptedException {
        if (Thread.currentThread() == thread) {
            throw new IllegalStateException("waitIdle called on the looper's own thread");
        }
        synchronized (lock) {
            while (busy || !queue.isEmpty()) {
                lock.wait();
            }
        }
    }

    /** Queues an action; false once the loop is quitting, as Android's Handler.post says. */
    public boolean enqueue(Runnable action) {
        synchronized (lock) {
            if (quitting) return false;
            queue.addLast(action);
            FrameGate.posted();
            lock.notifyAll();
            return true;
        }
    }

    /** Stops the loop once the queue is empty. */
    public void quit() {
        synchronized (lock) {
            quitting = true;
            lock.notifyAll();
        }
    }

    /** Runs the queue on the calling thread (the loop's own) until quit(). */
    public void run() {
        while (true) {
            Runnable next;
            synchronized (lock) {
                while (queue.isEmpty() && !quitting) {
                    try {
                        lock.wait();
                    } catch (InterruptedException e) {
                        // A loop ends only through quit().
                    }
                }
                if (queue.isEmpty()) {
                    lock.notifyAll();
                    synchronized (LOOPS) {
                        LOOPS.remove(thread);
                    }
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
