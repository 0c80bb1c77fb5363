package android.content;

import android.content.pm.PackageManager;

/** Desktop stand-in: the part of an Android context that the layer reaches. */
public abstract class Context {
    public abstract Context getApplicationContext();

    public abstract PackageManager getPackageManager();

    public abstract String getPackageName();
}
