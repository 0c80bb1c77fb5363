package com.storelayer.desktop;

import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.pm.VersionedPackage;
import java.util.HashMap;
import java.util.Map;

/**
 * The desktop's package manager: installed packages with their version names. The activity's
 * context installs its own package; tests add or remove others.
 */
public final class DesktopPackageManager extends PackageManager {
    private final Map<String, String> versionNames = new HashMap<>();

    @Override
    public synchronized PackageInfo getPackageInfo(String packageName, int flags)
            throws NameNotFoundException {
        if (!versionNames.containsKey(packageName)) {
            throw new NameNotFoundException(packageName);
        }
        PackageInfo info = new PackageInfo();
        info.packageName = packageName;
        info.versionName = versionNames.get(packageName);
        return info;
    }

    /** The package of that name, whatever its version code: the desktop keeps none. */
    @Override
    public PackageInfo getPackageInfo(VersionedPackage versionedPackage, int flags)
            throws NameNotFoundException {
        return getPackageInfo(versionedPackage.getPackageName(), flags);
    }

    /** Installs a package, or changes the version name of an installed one. */
    public synchronized void installPackage(String packageName, String versionName) {
        versionNames.put(packageName, versionName);
    }

    public synchronized void removePackage(String packageName) {
        versionNames.remove(packageName);
    }
}
