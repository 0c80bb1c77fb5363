package android.widget;

import android.content.Context;
import com.storelayer.desktop.AndroidRecorder;

/** Desktop stand-in: a toast records its text, duration and the showing thread. */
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
        // Android reads the toast's resources from the context and fails the same way.
        if (context == null) {
            throw new NullPointerException("Toast.makeText: context is null");
        }
        return new Toast(text, duration);
    }

    public void show() {
        AndroidRecorder.recordToast(String.valueOf(text), duration, Thread.currentThread().getName());
    }

    public CharSequence getText() {
        return text;
    }

    public int getDuration() {
        return duration;
    }
}
