package android.view;

import android.content.ContextWrapper;

/** Desktop stand-in: the context wrapper an activity is, here without themes. */
public class ContextThemeWrapper extends ContextWrapper {
    public ContextThemeWrapper() {
        super(null);
    }
}
