package android.app;

import android.content.Context;
import android.content.pm.PackageManager;

/** Desktop stand-in: the application context of an activity. */
public class Application extends Context {
    private final String packageName;
    private final PackageManager packageManager;

    public Application(String packageName, PackageManager packageManager) {
        this.packageName = packageName;
        this.packageManager = packageManager;
    }

    @Override
    public Context getApplicationContext() {
        return this;
    }

    @Override
    public PackageManager getPackageManager() {
        return packageManager;
    }

    @Override
    public String getPackageName() {
        return packageName;
    }
}
