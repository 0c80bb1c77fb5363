package android.os;

/**
 * Desktop stand-in: posts actions to a looper's queue, run there in posting order. The
 * constructors are Android's; a callback is kept but never called, since the stand-in carries
 * no messages.
 */
public class Handler {
    /** Android's callback for messages; the stand-in declares none of its methods. */
    public interface Callback {}

    private final Looper looper;
    private final Callback callback;

    /** The calling thread's looper; throws on a thread without one, as Android does. */
    @Deprecated
    public Handler() {
        this(currentLooper(), null);
    }

    public Handler(Callback callback) {
        this(currentLooper(), callback);
    }

    public Handler(Looper looper) {
        this(looper, null);
    }

    public Handler(Looper looper, Callback callback) {
        if (looper == null) {
            throw new NullPointerException("Handler: looper is null");
        }
        this.looper = looper;
        this.callback = callback;
    }

    private static Looper currentLooper() {
        Looper looper = Looper.myLooper();
        if (looper == null) {
            throw new RuntimeException("Can't create handler inside thread "
                    + Thread.currentThread().getName() + " that has not called Looper.prepare()");
        }
        return looper;
    }

    public final Looper getLooper() {
        return looper;
    }

    public final boolean post(Runnable action) {
        if (action == null) {
            throw new NullPointerException("Handler.post: action is null");
        }
        return looper.enqueue(action);
    }
}
