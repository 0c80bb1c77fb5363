package android.widget;

import android.content.Context;
import android.content.res.Resources;
import android.os.Looper;
import com.storelayer.desktop.AndroidRecorder;

/**
 * Desktop stand-in: a toast records its text, duration and the showing thread. As on Android,
 * a toast is made only on a thread with a looper (the UI thread, in practice) and needs a
 * context. The desktop has no string resources: makeText with a resource id fails as Android
 * does for an id it lacks.
 */
public class Toast {
    public static final int LENGTH_SHORT = 0;
    public static final int LENGTH_LONG = 1;

    private final CharSequence text;
    private final int duration;

    private Toast(CharSequence text, int duration) {
        this.text = text;
        this.duration = duration;
    }

    public static Toast makeText(Context context, CharSequence text, int duration) {
        requireToastable(context);
        return new Toast(text, duration);
    }

    public static Toast makeText(Context context, int resId, int duration)
            throws Resources.NotFoundException {
        requireToastable(context);
        throw new Resources.NotFoundException("String resource ID #0x" + Integer.toHexString(resId));
    }

    private static void requireToastable(Context context) {
        if (Looper.myLooper() == null) {
            throw new RuntimeException(
                    "Can't toast on a thread that has not called Looper.prepare()");
        }
        // Android reads the toast's package from the context and fails the same way.
        if (context == null) {
            throw new NullPointerException("Toast.makeText: context is null");
        }
        context.getPackageName();
    }

    public void show() {
        AndroidRecorder.recordToast(String.valueOf(text), duration, Thread.currentThread().getName());
    }

    public int getDuration() {
        return duration;
    }
}
