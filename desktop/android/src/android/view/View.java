package android.view;

import android.content.Context;

/** Desktop stand-in: a plain view with a context and a tag. */
public class View {
    private final Context context;
    private Object tag;

    public View(Context context) {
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
