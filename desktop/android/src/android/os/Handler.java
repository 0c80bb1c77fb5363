package android.os;

/** Desktop stand-in: posts actions to a looper's queue, run there in posting order. */
public class Handler {
    private final Looper looper;

    public Handler(Looper looper) {
        if (looper == null) {
            throw new NullPointerException("Handler: looper is null");
        }
        this.looper = looper;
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
