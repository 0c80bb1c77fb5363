package android.app;

import android.content.ContextWrapper;

/**
 * Desktop stand-in: the application, a context wrapper whose base the platform attaches (on
 * the desktop, com.storelayer.desktop.DesktopContext does).
 */
public class Application extends ContextWrapper {
    public Application() {
        super(null);
    }
}
