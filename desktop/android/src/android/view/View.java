package android.view;

import android.content.Context;
import android.util.AttributeSet;

/** Desktop stand-in: a plain view with a context and a tag, made as Android makes views. */
public class View {
    private final Context context;
    private Object tag;

    public View(Context context) {
        this(context, null, 0, 0);
    }

    public View(Context context, AttributeSet attrs) {
        this(context, attrs, 0, 0);
    }

    public View(Context context, AttributeSet attrs, int defStyleAttr) {
        this(context, attrs, defStyleAttr, 0);
    }

    public View(Context context, AttributeSet attrs, int defStyleAttr, int defStyleRes) {
        this.context = context;
    }

    public Context getContext() {
        return context;
    }

    public synchronized Object getTag() {
        return tag;
    }

    public synchronized void setTag(Object tag) {
        this.tag = tag;
    }
}
