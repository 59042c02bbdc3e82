// The map calls our pages make, in the shape of the Google Maps script library, drawn with
// Leaflet. The viewer serves this script with `ondraTiles` ({url, attribution}) set before it;
// loading it (again) loads Leaflet once and then calls the page function named by the script
// address's "callback" parameter, as the map library does once it has loaded.
(function () {
    "use strict";

    var script = document.currentScript;
    var callback = script ? new URL(script.src).searchParams.get("callback") : null;

    function Size(width, height) {
        this.width = width;
        this.height = height;
    }

    function Point(x, y) {
        this.x = x;
        this.y = y;
    }

    // Longitudes beyond ±180 are taken round the world into it, as the map library does.
    function wrapped(lng) {
        return lng >= -180 && lng <= 180 ? lng : ((lng + 180) % 360 + 360) % 360 - 180;
    }

    // The copy of a longitude (itself or 360 degrees east or west of it, again and again) nearest
    // to another: the short way from one to the other, also across ±180.
    function nearestCopy(lng, to) {
        return lng + 360 * Math.round((to - lng) / 360);
    }

    function LatLng(lat, lng) {
        this._lat = Number(lat);
        this._lng = wrapped(Number(lng));
    }
    LatLng.prototype.lat = function () { return this._lat; };
    LatLng.prototype.lng = function () { return this._lng; };

    function toLeaflet(latLng) {
        return latLng instanceof LatLng ? [latLng.lat(), latLng.lng()] : [latLng.lat, latLng.lng];
    }

    function MarkerImage(url, size, origin, anchor) {
        this.url = url;
        this.size = size;
        this.origin = origin;
        this.anchor = anchor;
    }

    // The street-view panorama: Leaflet has none, so its options are kept and nothing is shown.
    function StreetViewPanorama() {
        this.options = {};
    }
    StreetViewPanorama.prototype.setOptions = function (options) {
        for (var key in options)
            this.options[key] = options[key];
    };

    function Map(element, options) {
        // A map made again on the same element (the page reloads the library after a lost
        // connection) takes the place of the one before.
        if (element.ondraMap)
            element.ondraMap.remove();
        element.style.background = options.backgroundColor || "";
        this._leaflet = L.map(element, {
            center: toLeaflet(options.center),
            zoom: options.zoom,
            zoomControl: options.zoomControl !== false,
            attributionControl: true
        });
        element.ondraMap = this._leaflet;
        L.tileLayer(window.ondraTiles.url, {
            attribution: window.ondraTiles.attribution,
            maxZoom: 19
        }).addTo(this._leaflet);
        if (options.scaleControl)
            L.control.scale().addTo(this._leaflet);
        this._streetView = new StreetViewPanorama();
        this._lastLng = null;
    }
    // Leaflet draws a longitude where it is, not round the world: a line from 179.9 to -179.9
    // would run 359.8 degrees west. So each position is put on the copy of the world nearest to
    // what the map was last given (a line's end, a marker, the centre), and each point of a
    // line on the copy nearest to the point before it: tracks, markers and the centre across
    // ±180 stay together, the short way, as the map library shows them.
    Map.prototype._placed = function (lng) {
        // A position without a longitude is drawn nowhere and leaves the others where they are.
        if (!isFinite(lng))
            return lng;
        this._lastLng = this._lastLng === null ? lng : nearestCopy(lng, this._lastLng);
        return this._lastLng;
    };
    Map.prototype.panTo = function (latLng) {
        var at = toLeaflet(latLng);
        this._leaflet.panTo([at[0], this._placed(at[1])], { animate: false });
    };
    Map.prototype.setCenter = function (latLng) {
        var at = toLeaflet(latLng);
        this._leaflet.setView([at[0], this._placed(at[1])], this._leaflet.getZoom(), { animate: false });
    };
    Map.prototype.getStreetView = function () { return this._streetView; };

    // A line's points, each on the copy of the world nearest to the one before it, the first
    // placed on the map (where it has one).
    function lineOnMap(path, map) {
        var points = [];
        for (var i = 0; i < path.length; i++) {
            var at = toLeaflet(path[i]);
            var lng = i === 0 ? at[1] : nearestCopy(at[1], points[i - 1][1]);
            points.push([at[0], lng]);
        }
        if (map && points.length > 0) {
            var shift = map._placed(points[0][1]) - points[0][1];
            for (var k = 0; k < points.length; k++)
                points[k][1] += shift;
            map._placed(points[points.length - 1][1]);
        }
        return points;
    }

    function pointOnMap(latLng, map) {
        var at = toLeaflet(latLng);
        return map ? [at[0], map._placed(at[1])] : at;
    }

    // What Polyline and Marker share: one Leaflet layer shown on at most one map.
    function Overlay(layer, map) {
        this._layer = layer;
        this._map = null;
        this.setMap(map);
    }
    Overlay.prototype.setMap = function (map) {
        if (this._map)
            this._layer.remove();
        this._map = map || null;
        if (this._map)
            this._layer.addTo(this._map._leaflet);
    };
    Overlay.prototype.getMap = function () { return this._map; };
    Overlay.prototype.addListener = function (name, handler) {
        this._layer.on(name, function () { handler(); });
    };

    function Polyline(options) {
        Overlay.call(this, L.polyline(lineOnMap(options.path, options.map), {
            color: options.strokeColor,
            opacity: options.strokeOpacity,
            weight: options.strokeWeight,
            interactive: options.clickable !== false
        }), options.map);
    }
    Polyline.prototype = Object.create(Overlay.prototype);

    // Pins are drawn from their anchor (16, 32 by default: the tip of a 32 x 32 pin).
    function pictureOf(icon, shadow) {
        var image = icon instanceof MarkerImage ? icon : new MarkerImage(icon || "PNG/position");
        var size = image.size || new Size(32, 32);
        var anchor = image.anchor || new Point(size.width / 2, size.height);
        var options = {
            iconUrl: image.url,
            iconSize: [size.width, size.height],
            iconAnchor: [anchor.x, anchor.y]
        };
        if (shadow) {
            var shadowSize = shadow.size || new Size(49, 32);
            var shadowAnchor = shadow.anchor || anchor;
            options.shadowUrl = shadow.url;
            options.shadowSize = [shadowSize.width, shadowSize.height];
            options.shadowAnchor = [shadowAnchor.x, shadowAnchor.y];
        }
        return L.icon(options);
    }

    function Marker(options) {
        Overlay.call(this, L.marker(pointOnMap(options.position, options.map), {
            icon: pictureOf(options.icon, options.shadow),
            title: options.title || "",
            keyboard: false
        }), options.map);
    }
    Marker.prototype = Object.create(Overlay.prototype);
    Marker.prototype.getPosition = function () {
        var at = this._layer.getLatLng();
        return new LatLng(at.lat, at.lng);
    };

    function announce() {
        window.google = window.google || {};
        window.google.maps = {
            Map: Map,
            LatLng: LatLng,
            Size: Size,
            Point: Point,
            MarkerImage: MarkerImage,
            Marker: Marker,
            Polyline: Polyline,
            StreetViewPanorama: StreetViewPanorama,
            MapTypeId: { ROADMAP: "roadmap", SATELLITE: "satellite", HYBRID: "hybrid", TERRAIN: "terrain" },
            event: {
                addListener: function (target, name, handler) { target.addListener(name, handler); }
            }
        };
    }

    function callBack() {
        if (callback && typeof window[callback] === "function")
            window[callback]();
    }

    // Loaded again (the page reloads the library after a lost connection): the classes made the
    // first time stay, so that the positions and markers the page keeps still belong to them.
    if (window.google && window.google.maps) {
        callBack();
        return;
    }
    // Leaflet and its style sheet load once; scripts added while they load wait for them.
    if (window.ondraLeafletWaiters) {
        window.ondraLeafletWaiters.push(callBack);
        return;
    }
    window.ondraLeafletWaiters = [callBack];
    var pending = 2;
    function loaded() {
        if (--pending > 0)
            return;
        var waiters = window.ondraLeafletWaiters;
        window.ondraLeafletWaiters = null;
        announce();
        waiters.forEach(function (waiter) { waiter(); });
    }
    var style = document.createElement("link");
    style.rel = "stylesheet";
    style.href = "leaflet/leaflet.css";
    style.onload = loaded;
    document.head.appendChild(style);
    var library = document.createElement("script");
    library.src = "leaflet/leaflet.js";
    library.onload = loaded;
    document.head.appendChild(library);
}());
